/*
 * Hooks physics into the engine's setup: component types, the collider shorthand, the layer table
 * and four callbacks a frame phase each. BeginStep comes before the fixed phase and EndStep in the
 * physics phase; listeners of AfterStep run after that, and ShowBetweenSteps precedes the update.
 */
#include "engine/physics/install.h"

#include "engine/content/fields.h"
#include "engine/content/setup.h"
#include "engine/physics/character/character.h"
#include "engine/physics/collider_shorthand.h"
#include "engine/physics/world/physics_world.h"

namespace pimlet {
namespace {

void LoadLayerMatrix() {
    for (const Node& entry : Node::Load("layer_collisions.yaml").Entries()) {
        const auto layer = entry.WithText(entry.Key()).As<Layer>();
        const auto partners = entry.As<LayerMask>();
        for (Layer other; other.index < Layer::COUNT; ++other.index) {
            // Pairs are only ever switched off here, so a layer without an entry of its own
            // switches nothing off.
            if (!partners.Has(other)) Physics::SetLayersCollide(layer, other, false);
        }
    }
}

} // namespace

void InstallPhysics(Setup& setup) {
    setup.Components<BoxCollider, SphereCollider, CapsuleCollider, RigidBody, CharacterMover, Character>();
    setup.Shorthand("collider", &AddAuthoredColliders);
    setup.At(StartupPhase::Earliest, &LoadLayerMatrix);
    setup.EachFrame(FramePhase::BeforeFixed, [] { PhysicsWorld::Get().BeginStep(); });
    setup.EachFrame(FramePhase::Physics, [] { PhysicsWorld::Get().EndStep(); });
    setup.EachFrame(FramePhase::AfterPhysics, [] { Physics::AfterStep()(); });
    setup.EachFrame(FramePhase::BeforeUpdate, [] { PhysicsWorld::Get().ShowBetweenSteps(); });
}

} // namespace pimlet
