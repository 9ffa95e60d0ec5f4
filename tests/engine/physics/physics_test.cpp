/*
 * Checks the physics queries, the trigger and contact events, and the reading of colliders from
 * scene text, mostly against distances that can be worked out by hand. Each case has its own
 * engine, builds objects from text and either asks at once or steps the engine and looks at what
 * listeners heard. Queries are expected to see a change without a step, while trigger events come
 * from stepping. Recorder and StepAndTake therefore work as a pair: one collects events, the other
 * plays a step and hands over what came in. Cases that build several forms in one place switch off
 * the last before the next.
 */
#include "engine/physics/physics.h"

#include <gmock/gmock.h>

#include <map>
#include <random>
#include <set>

#include "engine/content/node.h"
#include "engine/content/object_template.h"
#include "engine/physics/character/character.h"
#include "engine/physics/contact_listener.h"
#include "engine/physics/physics_only.h"
#include "engine/scene/scene.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A tenth of a millimetre. The probes that must just touch or just miss stand 0.5 mm off a
// surface, so they are clear of it.
constexpr float EXACT = 1e-4f;

// Keeps events as text in the order they arrive, so that a case can compare whole lists.
struct Recorder : Component, ContactListener {
    std::vector<std::string> events;
    // Runs inside the enter event, which lets a case change the scene while events are being given
    // out. It does nothing by default, so it can be called without a check.
    std::function<void()> onEnter = [] {};

    void OnTriggerEnter(Collider& other) override {
        // Noted before onEnter runs, as that may destroy the very objects this reads.
        events.push_back("enter " + other.Object().Name());
        onEnter();
    }
    void OnTriggerStay(Collider& other) override { events.push_back("stay " + other.Object().Name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.Object().Name()); }
    void OnContactEnter(Collider& other) override { events.push_back("touch " + other.Object().Name()); }
};

class PhysicsTest : public testing::Test {
protected:
    std::vector<std::string> StepAndTake(Recorder& recorder) {
        // The extra microsecond keeps rounding from leaving the frame just short of a fixed step.
        // It is far too small to add up to another step over the calls made here.
        engine.Step(1, Clock::FIXED_DELTA_TIME + 1e-6);
        // Takes the list and leaves an empty one, so each call returns the events since the one
        // before.
        return std::exchange(recorder.events, {});
    }

    TestEngine engine{{&InstallPhysicsOnly}};
};

// The forms reach the same top by different ways: a capsule of radius 1 laid on its side, a box 1
// m high scaled by 2, a large part that is not solid and so must not count, and a mesh. One set of
// numbers then holds for them all.
TEST_F(PhysicsTest, EveryFormIsMetExactlyAtItsSurface) {
    // Far from the origin, each of these has its top at y = 1.
    for (const char* form :
         {"collider: {box: 2}", "collider: {sphere: 1}", "collider: {cylinder: [1, 2]}",
          "collider: {capsule: [1, 6], turn: [0, 0, 90]}", "scale: [1, 2, 4], collider: {box: [0.5, 1, 1], turn: 90}",
          "parts: [{box: 2}], collider: bounds", "parts: [{box: 2, turn: 90}, {box: 9, solid: false}], collider: parts",
          "parts: [{box: 2}], collider: hull", "parts: [{box: 1}], scale: [5, 2, 2], turn: 180, collider: mesh"}) {
        SCOPED_TRACE(form);
        SceneObject& object = engine.Build(fmt::format("- {{at: [100, 0, 100], {}}}", form));
        // From y = 10 down to the top at y = 1 is 9 m, so a ray of 8.999 m must end just short of
        // it.
        const auto ray = Physics::Raycast({100, 10, 100}, -UP, INFINITY);
        ASSERT_TRUE(ray);
        EXPECT_NEAR(ray->distance, 9, EXACT);
        EXPECT_NEAR(ray->point.y, 1, EXACT);
        EXPECT_NEAR(ray->normal.y, 1, EXACT);
        EXPECT_FALSE(Physics::Raycast({100, 10, 100}, -UP, 8.999f));

        // A box is given by its half extents. This one's underside starts at 5 - 0.5 = 4.5 and has
        // 3.5 m to go; the sphere's lowest point starts at 4.8 and has 3.8 m.
        EXPECT_NEAR(Physics::Sweep(Solid::Box({100, 5, 100}, Vec3(0.5f)), -UP, 9)->distance, 3.5, EXACT);
        EXPECT_NEAR(Physics::Sweep(Solid::Sphere({100, 5, 100}, 0.2f), -UP, 9)->distance, 3.8, EXACT);
        // Undersides at 1.0005 and 0.9995: half a millimetre clear, then half a millimetre in.
        EXPECT_FALSE(Physics::AnyOverlap(Solid::Box({100, 1.5005f, 100}, Vec3(0.5f))));
        EXPECT_TRUE(Physics::AnyOverlap(Solid::Box({100, 1.4995f, 100}, Vec3(0.5f))));
        EXPECT_NEAR(ray->collider->ClosestPoint({100, 7, 100}).y, 1, EXACT);

        // The underside is at 0.99, so the way out is 1 cm. The direction is the one that moves
        // the first solid out of the second, here up.
        const auto way = ComputePenetration(Solid::Box({100, 1.49f, 100}, Vec3(0.5f)), ray->collider->WorldSolid());
        ASSERT_TRUE(way);
        EXPECT_NEAR(way->depth, 0.01, EXACT);
        EXPECT_NEAR(way->direction.y, 1, EXACT);
        // The next form is built at the same place, and this one would still be met there.
        object.SetActive(false);
    }
}

TEST_F(PhysicsTest, BoxesHaveSharpCornersAndTheShortestWayOutMayBeSlanted) {
    const Collider& box = *engine.Build("- {collider: {box: 2}}").Get<Collider>();
    const Quat diamond = FromYaw(45);
    // Turned by 45 degrees, the moving box leads with an upright edge sqrt(2) from its centre. The
    // standing box's face is at x = 1, which leaves 5 - 1 - sqrt(2) = 2.59 m.
    EXPECT_NEAR(Physics::Sweep(Solid::Box({5, 0, 0}, Vec3(1), diamond), -RIGHT, 9)->distance, 4 - std::sqrt(2), EXACT);
    // Half a millimetre inside the corner on all three axes, a point that a rounded corner would
    // leave out.
    EXPECT_TRUE(Physics::AnyOverlap(Solid::Point(Vec3(0.9995f))));
    EXPECT_FALSE(Physics::Raycast({}, UP, 9)) << "it starts inside";

    const Solid& ramp = engine.Build("- {parts: [{wedge: 2}], collider: parts}").Get<Collider>()->WorldSolid();
    // The ramp's face runs through the origin at 45 degrees. Along its normal the small box's
    // centre is 0.2 / sqrt(2) = 0.141 out and its corner reaches 0.4 / sqrt(2) = 0.283 back, so it
    // is 0.141 deep. Straight up, the way out would be 0.2 m.
    const auto way = ComputePenetration(Solid::Box({0, 0.1f, -0.1f}, Vec3(0.2f), FromYaw(90)), ramp);
    EXPECT_NEAR(AngleBetween(way->direction, Vec3(0, 1, -1)), 0, 0.1);
    EXPECT_NEAR(way->depth, 0.1 * std::sqrt(2), EXACT);
    // A point within the solid is its own closest point; it isn't moved to the surface.
    EXPECT_EQ(box.ClosestPoint({0.5f, 0, 0}), Vec3(0.5f, 0, 0));
}

// A part is as solid as a box, whatever its form, and the whole of a recipe as a mesh is hollow, as a room is.
TEST_F(PhysicsTest, ASolidPartEnclosesWhatIsInItAndAHollowMeshNothing) {
    // Ten steps up towards +z, each 0.3 m high and 0.4 m deep; the first spans z from -2 to -1.6.
    constexpr const char* STAIRS = "parts: [{stairs: [3, 3, 4], steps: 10, base: [0, 0, 0], color: plaster}]";
    // Points just within and just outside the outline. At z = 1.5, for example, the step is number
    // 8 counted from 0, with its top at 2.7, so y = 2.6 is inside; at z = 1.1 it is number 7, with
    // its top at 2.4, so 2.8 is above it. The last three lie beside, below and behind the stair.
    const std::pair<Vec3, bool> points[] = {
        {{0, 0.1f, -1.9f}, true}, {{1.4f, 2.6f, 1.5f}, true}, {{0, 0.4f, -1.9f}, false}, {{0, 2.8f, 1.1f}, false},
        {{1.6f, 1, 0}, false},    {{0, -0.1f, 0}, false},     {{0, 1, 2.1f}, false},
    };
    // The mirrored stair has the same shape, as it is symmetric in x, so the same answers must
    // hold although a negative scale reverses the winding of its faces.
    for (const char* form : {"collider: parts", "collider: parts, scale: [-1, 1, 1]", "collider: mesh"}) {
        SCOPED_TRACE(form);
        SceneObject& object = engine.Build(fmt::format("- {{at: [100, 0, 100], {}, {}}}", STAIRS, form));
        const bool isSolid = std::string_view(form).find("mesh") == std::string_view::npos;
        for (const auto& [point, isInside] : points) {
            EXPECT_EQ(Physics::IsEnclosed(point + Vec3(100, 0, 100)), isInside && isSolid)
                << point.x << " " << point.y << " " << point.z;
        }
        object.SetActive(false);
    }
}

// Level with the crown of the opening, where its outline has corners, a ray through a pier runs between two faces.
TEST_F(PhysicsTest, AnArchwayEnclosesItsPiersLevelWithTheCrownOfItsOpening) {
    SceneObject& object = engine.Build(
        "- {at: [24, 0, -96], parts: [{archway: [12, 6.4, 3], border: 0.9, base: [0, -2, 0], color: plaster}],"
        " collider: parts}");
    // The base, plus the height, less the border above the opening: 3.5. The arch spans x from 18
    // to 30 and each pier is 0.9 wide, so 18.45 and 29.55 are the middles of the piers.
    const float crown = -2 + 6.4f - 0.9f;
    for (float x : {18.45f, 29.55f}) {
        for (float height : {crown - 0.05f, crown, crown + 0.05f}) {
            EXPECT_TRUE(Physics::IsEnclosed({x, height, -96})) << x << " " << height;
            // One metre outwards from the middle of a pier, beyond the arch, at the same height.
            EXPECT_FALSE(Physics::IsEnclosed({x + (x < 24 ? -1 : 1), height, -96})) << x << " " << height;
        }
    }
    EXPECT_FALSE(Physics::IsEnclosed({24, crown - 0.05f, -96})) << "under the crown";
    object.SetActive(false);
}

TEST_F(PhysicsTest, QueriesSeeChangesAtOnceAndObeyTheirFilter) {
    SceneObject& row = engine.Build(R"(
- children:
  - {name: Far, at: [0, 0, 9], collider: {box: 1}}
  - {name: Zone, at: [0, 0, 2], collider: {box: 1, trigger: true}}
  - {name: Fence, at: [0, 0, 5], layer: InvisibleWalls, collider: {box: 1}})");
    // Names what a ray along z meets, in order of distance. The trigger is left out unless the
    // filter asks for it.
    const auto names = [](const QueryFilter& filter = {}) {
        std::vector<std::string> found;
        for (const auto& hit : Physics::RaycastAll({}, FORWARD, 50, filter))
            found.push_back(hit.collider->Object().Name());
        return found;
    };
    EXPECT_THAT(names(), ElementsAre("Fence", "Far"));
    EXPECT_THAT(names({.layers = LayerMask::Named({"Default"}), .triggers = true}), ElementsAre("Zone", "Far"));

    // The copy takes the place of the original, which is then switched off. No step is played
    // anywhere in this case, so the queries can't rely on one to bring them up to date.
    Clone(*row.FindChild("Far"), &row).SetName("Copy");
    row.FindChild("Far")->SetActive(false);
    EXPECT_THAT(names(), ElementsAre("Fence", "Copy"));
    // The boxes are 1 m wide, so moving the row by 0.6 puts them at x from 0.1 to 1.1, just beside
    // the ray. Doubling the width makes that -0.4 to 1.6, and the ray meets them again.
    row.SetPosition({0.6f, 0, 0});
    EXPECT_THAT(names(), IsEmpty());
    row.SetLocalScale({2, 1, 1});
    EXPECT_THAT(names(), ElementsAre("Fence", "Copy"));
}

TEST_F(PhysicsTest, TriggersFollowTeleportsActivationLayersAndIgnores) {
    SceneObject& zone = engine.Build("- {name: Zone, layer: PlayerTrigger, collider: {box: 4, trigger: true}}");
    // On a layer the zone does listen to and right inside it, but with no body of its own. Its
    // name must never turn up among the events.
    engine.Build("- {name: Scenery, layer: Player, collider: {box: 1}}");
    SceneObject& ann = engine.Build("- {name: Ann, layer: OtherPlayers, components: {CharacterMover: {}}}");
    Recorder& heard = zone.Add<Recorder>();
    EXPECT_THAT(StepAndTake(heard), IsEmpty());
    // Ann has been inside from the start, so the change of layer alone must bring the enter event.
    ann.SetLayer(Layer::Named("Player"));
    EXPECT_THAT(StepAndTake(heard), ElementsAre("enter Ann"));
    EXPECT_THAT(StepAndTake(heard), ElementsAre("stay Ann"));

    // Four ways to part the two and to undo it. Each must give one exit and then one enter,
    // although in three of them nobody moves.
    const std::function<void(bool)> partings[] = {
        [&](bool apart) { ann.SetPosition(UP * (apart ? 50.0f : 0.0f)); },
        [&](bool apart) { ann.SetActive(!apart); },
        [&](bool apart) { zone.Get<Collider>()->SetEnabled(!apart); },
        [&](bool apart) { Physics::IgnoreCollision(*zone.Get<Collider>(), *ann.Get<Collider>(), apart); },
    };
    for (const auto& part : partings) {
        part(true);
        EXPECT_THAT(StepAndTake(heard), ElementsAre("exit Ann"));
        part(false);
        EXPECT_THAT(StepAndTake(heard), ElementsAre("enter Ann"));
    }

    // Ann is inside already, so the copy is the one that enters next and sets off onEnter. That
    // destroys the zone, and the Recorder on it, in the middle of its own event, so heard must not
    // be used after the steps below.
    Clone(ann).SetName("Bob");
    heard.onEnter = [&] {
        ann.Destroy();
        zone.Destroy();
    };
    engine.Step(5);
    EXPECT_EQ(Scene::FindObject("Zone"), nullptr);
}

// A crowd of bodies that drift, leap, stand or ride a turning cart, among triggers of several forms: one on a moving
// body, one that only some may set off, one that another ignores. After every step each trigger holds exactly those
// that a query of each body's own form finds inside it.
TEST_F(PhysicsTest, ACrowdSetsOffExactlyTheTriggersThatItsFormsOverlap) {
    struct Occupancy : Component, ContactListener {
        std::set<std::string> inside;
        // Fails on a second enter without an exit between, and the exit below fails for one that
        // never entered.
        void OnTriggerEnter(Collider& other) override { EXPECT_TRUE(inside.insert(other.Object().Name()).second); }
        void OnTriggerExit(Collider& other) override { EXPECT_EQ(inside.erase(other.Object().Name()), 1u); }
    };
    SceneObject& zones = engine.Build(R"(
- name: Zones
  children:
    - {name: Box, at: [0, 1, 0], turn: 30, collider: {box: [6, 2, 4], trigger: true}}
    - {name: Ball, at: [5, 1, 5], collider: {sphere: 2.5, trigger: true}}
    - {name: Post, at: [-5, 0, 4], collider: {capsule: [1, 4], trigger: true}}
    - {name: Pad, at: [-4, 0, -5], layer: PlayerTrigger, collider: {box: [4, 1, 4], trigger: true}}
    - {name: Lift, at: [4, 0, -4], collider: {box: [3, 3, 3], trigger: true}, components: {RigidBody: {}}})");
    SceneObject& cart = SceneObject::Create("Cart");
    std::vector<SceneObject*> walkers;
    // Every third walker is on the layer Player, the only one of the two that Pad listens to, and
    // every fourth rides the cart. Their capsules are raised by half their height, so a walker's
    // origin is at its feet.
    for (int i = 0; i < 60; ++i) {
        walkers.push_back(
            &engine.Build(fmt::format("- {{name: W{}, layer: {}, collider: {{capsule: [0.35, 1.8], at: [0, 0.9, 0]}}, "
                                      "components: {{RigidBody: {{}}}}}}",
                                      i, i % 3 == 0 ? "Player" : "OtherPlayers")));
        if (i % 4 == 0) walkers.back()->SetParent(&cart, Keep::LocalPose);
    }
    Physics::IgnoreCollision(*zones.FindChild("Ball")->Get<Collider>(), *walkers[1]->Get<Collider>());
    // The forms worked out afresh from where each zone stands, as the index and its notes do not come into it.
    const std::map<std::string, std::function<Solid(const SceneObject&)>> forms{
        {"Box",
         [](const SceneObject& zone) {
             // Half extents of the box in the text above: [6, 2, 4] becomes {3, 1, 2}. Of the
             // boxes only this one is turned, so only it needs its rotation.
             return Solid::Box(zone.Position(), {3, 1, 2}, zone.Rotation());
         }},
        {"Ball", [](const SceneObject& zone) { return Solid::Sphere(zone.Position(), 2.5f); }},
        {"Post", [](const SceneObject& zone) { return Solid::UprightCapsule(zone.Position() - UP * 2.0f, 1, 4); }},
        {"Pad",
         [](const SceneObject& zone) {
             return Solid::Box(zone.Position(), {2, 0.5f, 2});
         }},
        {"Lift", [](const SceneObject& zone) { return Solid::Box(zone.Position(), Vec3(1.5f)); }},
    };
    // Puts the cart's pose and the walker's together by hand, so the expected place doesn't come
    // from the world poses that the engine keeps.
    const auto feetOf = [](const SceneObject& walker) {
        const SceneObject* cart = walker.Parent();
        return cart ? cart->LocalPosition() + cart->LocalRotation() * walker.LocalPosition() : walker.LocalPosition();
    };
    std::map<std::string, Occupancy*> heard;
    for (SceneObject* zone : zones.Children()) heard[zone->Name()] = &zone->Add<Occupancy>();

    // The seed and the engine's sequence are fixed by the standard, and the remainder is taken by
    // hand, since the library's distributions may differ between platforms. A size of 20 gives
    // values from -10 to 9.98.
    std::mt19937 random(27);
    const auto spread = [&](float size) { return (static_cast<float>(random() % 1000) / 1000 - 0.5f) * size; };
    for (int step = 0; step < 120; ++step) {
        for (SceneObject* walker : walkers) {
            // On average one walker in ten leaps anywhere, six drift by at most 0.15 m along each
            // axis, and three stand still.
            const unsigned roll = random() % 10;
            if (roll == 0) walker->SetLocalPosition({spread(20), spread(2), spread(20)});
            if (roll > 0 && roll < 7)
                walker->SetLocalPosition(walker->LocalPosition() + Vec3(spread(0.3f), 0, spread(0.3f)));
        }
        cart.SetPose({spread(1), 0, spread(1)}, FromYaw(7.0f * step));
        // Swings between x = 1 and 7, so that this trigger also gains and loses walkers that don't
        // move themselves.
        zones.FindChild("Lift")->SetPosition({4 + 3 * std::sin(step * 0.2f), 0, -4});
        engine.Step(1, Clock::FIXED_DELTA_TIME + 1e-6);

        for (SceneObject* zone : zones.Children()) {
            std::set<std::string> expected;
            for (SceneObject* walker : walkers) {
                const Solid body = Solid::UprightCapsule(feetOf(*walker), 0.35f, 1.8f);
                const bool meets = Physics::CanCollide(*zone->Get<Collider>(), *walker->Get<Collider>());
                // CanCollide brings in the layers and the ignored pair, and the freshly made forms
                // decide the overlap. The listeners' sets must match exactly, so an event that is
                // missing, late or too many fails in the step where it happens.
                if (meets && SolidsOverlap(body, forms.at(zone->Name())(*zone))) expected.insert(walker->Name());
            }
            ASSERT_EQ(heard[zone->Name()]->inside, expected) << zone->Name() << " after step " << step;
        }
    }
    // Two empty sets would agree as well, so each zone must also hold someone after the last step.
    for (const auto& [name, occupancy] : heard) EXPECT_FALSE(occupancy->inside.empty()) << name << " was never entered";
}

TEST_F(PhysicsTest, ABarRestsOnItsStandsUntilACharacterKnocksItDown) {
    engine.Build(R"(
- {name: Ground, parts: [{plane: [40, 40]}], collider: mesh}
- {name: Stand, spots: [[-1.4, 0.5, 2], [1.4, 0.5, 2]], collider: {box: [0.1, 1, 0.12]}})");
    // The stands are 1 m high and the bar 0.06 thick, so at y = 1.03 it starts just touching them.
    // It is not kinematic, so it is free to fall.
    SceneObject& bar = engine.Build(R"(
- {at: [0, 1.03, 2], collider: {box: [3, 0.06, 0.06]}, components: {RigidBody: {kinematic: false, minInertia: 0.05}}})");
    Recorder& heard = bar.Add<Recorder>();
    engine.Advance(5);
    // Five seconds of rest may not shift it by more than 5 mm.
    EXPECT_LT(glm::distance(bar.Position(), {0, 1.03f, 2}), 0.005);

    Character& jumper = *engine.Build("- {name: Ann, components: {Character: {}}}").Get<Character>();
    jumper.SetSimulated(true);
    jumper.SetMovementDirection(FORWARD);
    // Walking for 0.6 s covers up to 3 m, enough to run into the bar at z = 2. The order then
    // ends, and three seconds are left for the bar to fall and settle.
    engine.Advance(0.6);
    jumper.SetMovementDirection({});
    engine.Advance(3);
    // The list has grown since the bar was built, so the stands are in it from the start. Order
    // and repeats don't matter here.
    EXPECT_THAT(heard.events, testing::IsSupersetOf({"touch Stand", "touch Ann", "touch Ground"}));
    // Lying flat on the ground, the bar's centre is half its thickness up.
    EXPECT_NEAR(bar.Position().y, 0.03, 0.01);
}

TEST_F(PhysicsTest, RefusesAColliderThatCannotBeMade) {
    // Bounds with no parts to take them from, a form that doesn't exist, a misspelt key, and a
    // trigger with no shape. Each must throw and not give an object without its collider.
    for (const char* collider : {"bounds", "blob", "{box: 1, triger: true}", "{trigger: true}"}) {
        EXPECT_THROW(engine.Build(fmt::format("- {{collider: {}}}", collider)), ContentError) << collider;
    }
}

} // namespace
} // namespace pimlet
