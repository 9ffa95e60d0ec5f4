/*
 * Holds the registered bodies and takes them through a fixed step. Bodies are kept as bare
 * pointers, so one has to be removed before it is destroyed. Kinematic bodies get BeginStep and
 * ShowBetweenSteps but are left out of the simulation.
 */
#include "engine/physics/world/physics_world.h"

#include "engine/base/clock.h"
#include "engine/base/process_wide.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace pimlet {
namespace {

ProcessWide<PhysicsWorld> s_world;

} // namespace

PhysicsWorld& PhysicsWorld::Get() {
    return *s_world;
}

void PhysicsWorld::SetLayersCollide(Layer first, Layer second, bool collide) {
    // Written both ways round, so LayersCollide gives one answer whichever layer is named first.
    m_layersKeptApart[first.index][second.index] = !collide;
    m_layersKeptApart[second.index][first.index] = !collide;
}

void PhysicsWorld::BeginStep() {
    for (RigidBody* body : m_bodies) body->BeginStep();
}

void PhysicsWorld::EndStep() {
    std::vector<RigidBody*> dynamicBodies;
    std::ranges::remove_copy_if(m_bodies, std::back_inserter(dynamicBodies), &RigidBody::IsKinematic);
    // Triggers are searched after the bodies have moved, and Report comes last because it uses up
    // the pairs gathered so far.
    m_simulation.Step(dynamicBodies, Colliders, Touches);
    FindTriggerTouches();
    Touches.Report();
}

void PhysicsWorld::ShowBetweenSteps() {
    for (RigidBody* body : m_bodies) body->ShowBetweenSteps(Clock::FixedAlpha());
}

// The tracker sorts what it is given, so the pairs may come in any order.
void PhysicsWorld::FindTriggerTouches() {
    Colliders.ForEachTriggerNearMoving([&](Collider& trigger, Collider& visitor) {
        if (Physics::CanCollide(trigger, visitor) && SolidsOverlap(visitor.WorldSolid(), trigger.WorldSolid())) {
            Touches.AddTriggerTouch(trigger, visitor);
        }
    });
}

} // namespace pimlet
