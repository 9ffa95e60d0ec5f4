/*
 * Checks the lifetime of scene objects and what hangs on it: component steps, world poses,
 * routines and tweens. Witness components write their steps into one shared list, which the tests
 * empty and compare with the expected order. Time moves only when a test calls Step or Advance on
 * its engine, so the expected times can be worked out exactly. Many tests end an owner in the
 * middle of something and then check that nothing runs on, is missed or is left behind.
 */
#include "engine/scene/scene.h"

#include <gmock/gmock.h>

#include <array>
#include <random>

#include "engine/scene/tween.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Writes down each of its steps, and may act in one of them.
struct Witness : Component {
    // Shared by all witnesses, so that the order of steps between different objects can be checked
    // as well.
    static inline std::vector<std::string> s_steps;
    std::function<void(std::string_view step)> act;

    // The step is written down before act runs, so it is on record even if act destroys the
    // object.
    void Note(std::string_view step) {
        s_steps.push_back(fmt::format("{} {}", Object().Name(), step));
        if (act) act(step);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

struct SceneTest : testing::Test {
    TestEngine engine;

    // Hands over the steps so far and leaves the list empty, so each check sees only what came
    // after the one before.
    static std::vector<std::string> Steps() { return std::exchange(Witness::s_steps, {}); }
    // The list is static and outlives a test, so steps noted while an earlier engine was shut down
    // are thrown away here.
    void SetUp() override { Steps(); }
};

TEST_F(SceneTest, ComponentsLiveThroughTheirStepsInOrder) {
    SceneObject& parent = SceneObject::Create("parent");
    // While the parent is inactive, its components exist but have had no step, not even create.
    // Finding them takes Inactive::Include.
    parent.SetActive(false);
    parent.Add<Witness>();
    const Ref child = &parent.CreateChild("child").Add<Witness>();
    EXPECT_THAT(Steps(), IsEmpty());
    EXPECT_EQ(Scene::FindAll<Witness>(Inactive::Include).size(), 2u);
    EXPECT_EQ(Scene::Find<Witness>(), nullptr);

    parent.SetActive(true);
    // Every create in the tree comes before the first enable, so OnEnable can rely on the other
    // components having been created.
    EXPECT_THAT(Steps(), ElementsAre("parent create", "child create", "parent enable", "child enable"));
    engine.Step();
    EXPECT_THAT(Steps(), ElementsAre("parent start", "child start", "parent update", "child update"));

    // Switching a component off and on calls disable and enable at once, but does not repeat
    // create or start.
    child->SetEnabled(false);
    child->SetEnabled(true);
    child->Object().Destroy();
    EXPECT_TRUE(child) << "destruction waits for the end of the frame";
    engine.Step();
    // The child still gets its update in the frame in which it was destroyed; disable and destroy
    // follow at the end of that frame.
    EXPECT_THAT(Steps(), ElementsAre("child disable", "child enable", "parent update", "child update", "child disable",
                                     "child destroy"));
    EXPECT_FALSE(child);

    engine.Restart();
    EXPECT_THAT(Steps(), ElementsAre("parent disable", "parent destroy"));
}

TEST_F(SceneTest, AnObjectMayDestroyOrDeactivateItsParentFromAnyStep) {
    // Each round lets the child act in one of its six steps. The parent starts out inactive so
    // that act is in place before the create step.
    for (std::string_view when : {"create", "enable", "start", "update", "disable", "destroy"}) {
        const Ref parent = &SceneObject::Create("parent");
        parent->SetActive(false);
        parent->CreateChild("child").Add<Witness>().act = [=](std::string_view step) {
            if (step != when) return;
            parent->SetActive(false);
            // The new component is added under a parent that is already inactive and about to go.
            // It has to disappear with it, which the count of 0 at the end proves.
            parent->CreateChild("last wish").Add<Witness>();
            parent->Destroy();
        };
        parent->SetActive(true);
        engine.Step();
        // When the chosen step is disable or destroy, nothing has led to it yet and the parent is
        // still there. Destroying the child, the first one created, brings those steps about.
        if (parent) parent->Children().front()->Destroy();
        engine.Step();

        EXPECT_FALSE(parent) << when;
        const auto steps = Steps();
        // The child may be stopped before it is ever enabled, so the counts need only match: each
        // enable is followed by its disable.
        EXPECT_EQ(std::ranges::count(steps, "child enable"), std::ranges::count(steps, "child disable")) << when;
        EXPECT_EQ(std::ranges::count(steps, "child destroy"), 1) << when;
    }
    EXPECT_EQ(Scene::ComponentCount(), 0);
}

TEST_F(SceneTest, ANewParentKeepsTheWorldPoseAndPassesOnItsMoves) {
    SceneObject& cart = SceneObject::Create("cart");
    cart.SetPose({10, 0, 0}, FromYaw(90));
    cart.SetLocalScale(Vec3{2});
    SceneObject& rider = SceneObject::Create("rider");
    rider.SetPosition({12, 0, 0});
    rider.SetParent(&cart);
    // The rider is 2 along x from the cart, which is straight ahead for a cart turned by 90. The
    // cart's scale of 2 halves that to a local distance of 1.
    EXPECT_LT(glm::distance(rider.LocalPosition(), FORWARD), 1e-5f);
    EXPECT_EQ(rider.WorldScale(), Vec3{1});

    int moves = 0;
    rider.Moved.Connect(nullptr, [&] { ++moves; });
    // Without its turn the cart faces along z, so the rider's local 1 ahead becomes 2 in the
    // world: (10, 0, 2).
    cart.SetRotation({});
    EXPECT_EQ(moves, 1);
    EXPECT_LT(glm::distance(rider.Position(), Vec3{10, 0, 2}), 1e-5f);
}

// Moves and reads in any order, and with a follower on some: every world pose read is the one that the local poses
// give, and a follower hears of every move of its object or above it that follows a read.
TEST_F(SceneTest, WorldPosesFollowEveryMoveHoweverSeldomTheyAreRead) {
    struct Follower : PoseFollower {
        int heard = 0;
        void OnPoseChanged() override { ++heard; }
    };
    // A root with two children, one of them with a child, and a second root taken in and out as a parent.
    std::vector<SceneObject*> objects{&SceneObject::Create("root")};
    objects.push_back(&objects[0]->CreateChild("left"));
    objects.push_back(&objects[0]->CreateChild("right"));
    objects.push_back(&objects[1]->CreateChild("hand"));
    objects.push_back(&SceneObject::Create("cart"));
    std::array<Follower, 5> followers;
    // Marks the objects whose world pose was read since their follower was last owed a call. Only
    // these must hear of the next move.
    std::array<bool, 5> readSinceHeard{};
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->AddFollower(followers[i]);

    // Works out the position anew from the local poses, parent by parent, as a check that does not
    // depend on any stored world pose. Column 3 of the matrix holds the position.
    const auto expected = [](const SceneObject& object) {
        Mat4 world = Compose(object.LocalPosition(), object.LocalRotation(), object.LocalScale());
        for (const SceneObject* above = object.Parent(); above; above = above->Parent()) {
            world = Compose(above->LocalPosition(), above->LocalRotation(), above->LocalScale()) * world;
        }
        return Vec3{world[3]};
    };
    const auto isUnder = [&](size_t object, size_t moved) { return objects[object]->IsInside(*objects[moved]); };

    // A fixed seed makes a run of the same build take the same turns again, so the number of a
    // failing turn can be used to reach it.
    std::mt19937 random(27);
    for (int turn = 0; turn < 3000; ++turn) {
        const size_t which = random() % objects.size();
        SceneObject& object = *objects[which];
        // A quarter of the turns move an object, half of them read one, and the rest are for
        // reparenting, which happens only when object 3 was drawn: about 150 times in 3000 turns.
        switch (random() % 4) {
            case 0: {
                const std::array<int, 5> before{followers[0].heard, followers[1].heard, followers[2].heard,
                                                followers[3].heard, followers[4].heard};
                object.SetLocalPosition(Vec3(random() % 9, random() % 5, random() % 7) - 3.0f);
                object.SetLocalRotation(FromYaw(static_cast<float>(random() % 360)));
                for (size_t i = 0; i < objects.size(); ++i) {
                    // Objects that are not under the moved one, or have not been read since, are
                    // owed nothing, though a call to them would not count as a mistake.
                    if (!isUnder(i, which) || !readSinceHeard[i]) continue;
                    EXPECT_GT(followers[i].heard, before[i])
                        << objects[i]->Name() << " after a move of " << object.Name();
                    readSinceHeard[i] = false;
                }
                break;
            }
            case 1:
                // The hand changes to and fro between left and cart, so the chain above it differs
                // from time to time.
                if (which == 3) objects[3]->SetParent(objects[3]->Parent() == objects[4] ? objects[1] : objects[4]);
                // What followers hear of a new parent is left open here, so all start again and
                // must be read before a call is expected.
                for (size_t i = 0; i < objects.size(); ++i) readSinceHeard[i] = false;
                break;
            default:
                ASSERT_LT(glm::distance(object.Position(), expected(object)), 1e-3f) << "turn " << turn;
                readSinceHeard[which] = true;
                break;
        }
    }
    // The followers are locals of this test while the objects stay in the scene, so they are taken
    // off before they go out of scope.
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->RemoveFollower(followers[i]);
}

// The routine keeps a reference to times, so the list has to outlive it. A count of 0 ends it
// without a single wait.
Routine Chime(std::vector<double>& times, int count) {
    for (int i = 0; i < count; ++i) {
        co_await Seconds(0.5f);
        times.push_back(Clock::Time());
    }
}

Routine ChimeTwiceOver(std::vector<double>& times) {
    times.push_back(Clock::Time());
    // An inner routine that ends without waiting must let the outer one go on at once; the first
    // chime still comes at 0.5.
    co_await Chime(times, 0);
    co_await Chime(times, 2);
    co_await Chime(times, 2);
}

TEST_F(SceneTest, RoutinesNestAndEndWithTheirObject) {
    std::vector<double> times;
    auto& owner = SceneObject::Create("bell").Add<Witness>();
    const RoutineHandle handle = owner.StartRoutine(ChimeTwiceOver(times));
    EXPECT_THAT(times, ElementsAre(0)) << "it runs to its first wait at once";

    // A disabled component keeps its routines. They end when its object is deactivated, which is
    // why the chime due at 2.0 never comes.
    owner.SetEnabled(false);
    engine.Advance(1.75, 0.25);
    EXPECT_THAT(times, ElementsAre(0, 0.5, 1, 1.5));
    owner.Object().SetActive(false);
    engine.Advance(1);
    EXPECT_EQ(times.size(), 4u);
    EXPECT_FALSE(handle.IsRunning());
}

// The progress is passed by value, so the routine's own frame holds a share of it for as long as
// the frame exists.
Routine EndSelf(Component& owner, std::shared_ptr<int> progress) {
    co_await NextFrame();
    owner.Object().SetActive(false);
    owner.Object().Destroy();
    // The owner's end does not cut the routine off in the middle: this line still runs, and the
    // routine stops at the wait after it.
    ++*progress;
    co_await NextFrame();
    ++*progress;
}

TEST_F(SceneTest, ARoutineThatEndsItsOwnerRunsToItsNextWaitAndIsFreed) {
    const auto progress = std::make_shared<int>(0);
    auto& owner = SceneObject::Create("moth").Add<Witness>();
    owner.StartRoutine(EndSelf(owner, progress));
    engine.Step(3);
    EXPECT_EQ(*progress, 1);
    // Only the test's own share is left, so the frame of the stopped routine has been freed.
    EXPECT_EQ(progress.use_count(), 1);
}

TEST_F(SceneTest, ASequencePlaysItsTweensFromWhereTheLastLeftOff) {
    SceneObject& lift = SceneObject::Create("lift");
    int arrivals = 0;
    // The first move takes 0 to 1 s with the punch alongside, the call comes at 1 s, the pause
    // lasts until 2 s and the second move until 3 s.
    Tween ride = Tween::Sequence(&lift)
                     .Append(Tween::Move(lift, {0, 4, 0}, 1).With(Ease::Linear))
                     .Join(Tween::PunchScale(lift, Vec3{0.5f}, 0.5f))
                     .AppendCall([&] { ++arrivals; })
                     .AppendInterval(1)
                     .Append(Tween::Move(lift, {0, 10, 0}, 1).With(Ease::Linear));
    engine.Advance(2.5, 0.25);
    // At 2.5 s the second move is halfway from 4 to 10, at 7. Had it noted its start when it was
    // built, at height 0, it would be at 5.
    EXPECT_FLOAT_EQ(lift.Position().y, 7);
    EXPECT_EQ(lift.LocalScale(), Vec3{1});

    ride.Complete();
    EXPECT_FLOAT_EQ(lift.Position().y, 10);
    // Completing the rest must not repeat a call that has already been made.
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(ride.IsPlaying());
}

TEST_F(SceneTest, TweensYoYoIgnoreTheTimeScaleOnRequestAndEndWithTheirOwner) {
    float scaled = 0, unscaled = 0;
    auto owner = std::make_unique<Tracked>();
    Tween::Over(owner.get(), 1, [&](float t) { scaled = t; });
    Tween::Over(owner.get(), 1, [&](float t) { unscaled = t; })
        .With(Ease::Linear)
        .Loops(Tween::FOREVER, Tween::Loop::YoYo)
        .Unscaled();
    Clock::SetTimeScale(0);
    // With the time scale at 0 only the unscaled tween moves. After 1.25 s it has gone up to 1 and
    // 0.25 back, to 0.75.
    engine.Advance(1.25, 0.25);
    owner.reset();
    // Without the owner's end, the tween would have gone on down to 0.25 in this time.
    engine.Advance(0.5, 0.25);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

Routine AwaitTween(Tween tween, std::vector<std::string>& notes) {
    notes.push_back("waiting");
    co_await tween;
    notes.push_back("after the tween");
}

TEST_F(SceneTest, ATweenMayEndItsOwnerOrItselfFromItsOwnCalls) {
    // Each case is called from inside a tween of the object's, and ends the tween one way or another.
    const std::pair<const char*, std::function<void(SceneObject&, Tween&)>> cases[] = {
        {"destroy", [](SceneObject& object, Tween&) { object.Destroy(); }},
        {"kill", [](SceneObject&, Tween& tween) { tween.Kill(); }},
        {"complete", [](SceneObject&, Tween& tween) { tween.Complete(); }},
        {"complete all", [](SceneObject& object, Tween&) { Tween::CompleteAll(&object); }},
    };
    for (const auto& [name, end] : cases) {
        for (const char* from : {"apply", "on complete", "in a sequence"}) {
            const Ref object = &SceneObject::Create("bee");
            auto& watcher = SceneObject::Create("watcher").Add<Witness>();
            std::vector<std::string> notes;
            Tween tween;
            // The tween is captured by reference because it is assigned only further down; act
            // must see the one that is then playing.
            const auto act = [&, end = end] { end(*object, tween); };
            if (std::string_view(from) == "apply") {
                tween = Tween::Over(object.Get(), 1, [&, act](float t) {
                    // The threshold holds act back until the tween is under way and tween has been
                    // assigned.
                    if (t > 0.3f) act();
                });
            } else if (std::string_view(from) == "on complete") {
                tween = Tween::Move(*object, {0, 1, 0}, 0.5f).OnComplete(act);
            } else {
                tween = Tween::Sequence(object.Get()).Append(Tween::Move(*object, {0, 1, 0}, 0.5f)).AppendCall(act);
            }
            // The waiting routine belongs to another object, so it is still there to be resumed
            // when the bee is destroyed.
            watcher.StartRoutine(AwaitTween(tween, notes));
            // The apply tween lasts 1 s and would still be playing after 0.75 s, so it can have
            // ended only through act.
            engine.Advance(0.75, 0.25);
            EXPECT_FALSE(tween.IsPlaying()) << name << " from " << from;
            EXPECT_THAT(notes, ElementsAre("waiting", "after the tween")) << name << " from " << from;
            // In the destroy case the object is already gone, and the Ref says so.
            if (object) object->Destroy();
            watcher.Object().Destroy();
            engine.Step();
        }
    }
    EXPECT_EQ(Scene::ComponentCount(), 0);
}

TEST(Ease, EveryCurveMeetsItsEnds) {
    // Goes through the values from 0 to InOutBounce, so a curve placed after that one would not be
    // tested.
    for (int ease = 0; ease <= static_cast<int>(Ease::InOutBounce); ++ease) {
        EXPECT_NEAR(Eased(Ease{ease}, 0.001f), 0, 0.02f) << ease;
        EXPECT_NEAR(Eased(Ease{ease}, 0.999f), 1, 0.02f) << ease;
    }
}

} // namespace
} // namespace pimlet
