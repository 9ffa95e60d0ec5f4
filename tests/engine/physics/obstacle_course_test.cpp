/*
 * Sends a simulated character over small courses written as scene text and checks where its feet
 * end up. A case calls Lay to build the course and a fresh runner, gives the runner orders, and
 * lets time pass through Run, RunUntil or PeakDuring, which step the fixture's one engine at the
 * frame rate under test. Since Lay replaces the runner, orders and tuning have to come after it.
 * Feet reads the mover's own position, while runner->Object().Position() reads the pose
 * interpolated between physics steps. Most expected numbers follow from a radius of 0.35, a height
 * of 1.8, a walking speed of 5 and a jump of 1.4.
 */
#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "engine/base/text.h"
#include "engine/physics/character/character.h"
#include "engine/physics/physics_only.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

// The box is 1 m thick and centred at y = -0.5, so its top lies at y = 0 and heights can be read
// straight off the feet. It is a whole list entry with its line end, so it can follow other
// entries.
constexpr const char* FLOOR = "- {at: [0, -0.5, 0], collider: {box: [200, 1, 200]}}\n";

// Moves and turns its body at a steady rate.
struct Drive : Component {
    Vec3 velocity;
    float turnRate = 0;

    void OnFixedUpdate() override {
        // The new pose is worked out from the body's own, not from the scene object's, which may
        // lag behind while it is interpolated. The turn is multiplied on the left, so it goes
        // about the world's up axis.
        RigidBody& body = *Object().Get<RigidBody>();
        body.MovePosition(body.Position() + velocity * Clock::DeltaTime());
        body.MoveRotation(FromYaw(turnRate * Clock::DeltaTime()) * body.Rotation());
    }
};

// Every case runs at each frame rate. The runner starts at the origin, and courses lead along z.
class ObstacleCourse : public testing::TestWithParam<int> {
protected:
    // Builds the course as children of one object, so that the next call can remove it whole; the
    // added indent after each line break keeps several entries in the same child list. The runner
    // is added last, so the object returned is the first entry of the text. Cases that drive a
    // wall or platform must therefore put it before FLOOR.
    SceneObject& Lay(const std::string& course, Vec3 start = {}) {
        if (m_course) m_course->Destroy();
        engine.Step();
        m_course = &engine.Build("- name: Course\n  children:\n  " + ReplaceAll(course, "\n", "\n  "));
        runner = &m_course->CreateChild("Runner").Add<Character>();
        runner->Mover().Body().SetInterpolated(true);
        // The start is set before simulation is switched on, so the runner's first step already
        // begins there.
        runner->Mover().SetPosition(start, true);
        runner->SetSimulated(true);
        return *m_course->Children().front();
    }

    void Run(
        double seconds, const std::function<void()>& eachFrame = [] {}) {
        // An ASSERT inside eachFrame only leaves that lambda, so the loop itself looks for a fatal
        // failure and stops. Later calls in the same test then play no frames either. The count is
        // rounded: 0.05 s is 1 frame at 20 a second, 3 at 60 and 12 at 240.
        for (int frame = 0; frame < RoundToInt(seconds * GetParam()) && !HasFatalFailure(); ++frame) {
            eachFrame();
            engine.Step(1, 1.0 / GetParam());
        }
    }

    // Gives up after ten seconds of game time, which is 200 frames at 20 a second. The condition
    // is tested before each frame, so one that already holds costs no time. The ASSERT returns
    // from here alone, not from the calling test.
    void RunUntil(const std::function<bool()>& isDone) {
        for (int frame = 0; frame < 10 * GetParam() && !isDone(); ++frame) engine.Step(1, 1.0 / GetParam());
        ASSERT_TRUE(isDone());
    }

    // Press and release come with no frame between them, the shortest tap there can be.
    void TapJump() {
        runner->Jump();
        runner->StopJumping();
    }

    // The highest the feet come in any step.
    float PeakDuring(double seconds) {
        // Starts from the present height, so a runner that only falls reports where it was.
        // Listening after physics steps instead of looking once a frame keeps the peak from being
        // missed when a long frame holds several steps.
        float peak = Feet().y;
        const Tracked watcher;
        Physics::AfterStep().Connect(&watcher, [&] { peak = std::max(peak, Feet().y); });
        Run(seconds);
        return peak;
    }

    // A slope that starts at z = 1.
    static std::string Slope(float degrees) {
        // The box is shifted so that its near top edge lies on the pivot. Turning it therefore
        // leaves that edge at y = 0, z = 1 for any angle, and the surface rises by the tangent of
        // the angle per metre of z.
        return fmt::format(
            "- {{at: [0, 0, 1], turn: [{}, 0, 0], collider: {{box: [40, 1, 60], at: [0, -0.5, 30]}}}}\n{}", -degrees,
            FLOOR);
    }

    Vec3 Feet() const { return runner->Mover().Position(); }

    // Declared before the two references, so it is destroyed after them.
    TestEngine engine{{&InstallPhysicsOnly}};
    Ref<Character> runner;

private:
    Ref<SceneObject> m_course;
};

// Frames of 50, 16.7 and 4.2 ms.
INSTANTIATE_TEST_SUITE_P(FramesPerSecond, ObstacleCourse, testing::Values(20, 60, 240));

TEST_P(ObstacleCourse, ReachesItsSpeedsAndGlidesEvenlyBetweenSteps) {
    // Each gait is a member function to call on the runner, with the speed it should settle at.
    const std::tuple<void (Character::*)(), float> gaits[] = {
        {&Character::StopSprinting, 5}, {&Character::Sprint, 8}, {&Character::Crouch, 2.5f}};
    for (const auto& [gait, speed] : gaits) {
        Lay(FLOOR);
        (*runner.*gait)();
        runner->SetMovementDirection(FORWARD);
        Run(0.5);
        for (int frame = 0; frame < 20; ++frame) {
            const float before = runner->Object().Position().z;
            Run(1.0 / GetParam());
            // Distance in one frame times frames a second gives the speed. This reads the
            // interpolated pose, as a body that moved only on physics steps would show uneven
            // frames. At 240 frames a second the tolerance leaves less than 0.1 mm a frame.
            EXPECT_NEAR((runner->Object().Position().z - before) * GetParam(), speed, 0.02);
        }
        EXPECT_NEAR(Feet().y, 0, 0.001);
    }
}

TEST_P(ObstacleCourse, ATapJumpsToFullHeightAndOnlyAirJumpsAddToIt) {
    for (int jumps : {1, 2}) {
        Lay(FLOOR);
        runner->Tuning.jumpMaxCount = jumps;
        TapJump();
        EXPECT_NEAR(PeakDuring(0.35), 1.4, 0.01);
        // Pressed again near the top of the first jump. With one jump allowed it must add nothing,
        // with two it lifts the peak to 2.8; the third press must not raise it beyond that. The
        // two seconds that follow leave time to land.
        TapJump();
        const float secondPeak = PeakDuring(0.35);
        TapJump();
        EXPECT_NEAR(std::max(secondPeak, PeakDuring(2)), 1.4 * jumps, 0.03);
        EXPECT_TRUE(runner->IsWalking());
    }
}

TEST_P(ObstacleCourse, ClearsTheGapsThatLevelsUse) {
    // The first box ends at z = 5 and the second starts at 5 + gap, with no floor below. One who
    // falls short is thus still falling when IsGrounded is read. Walking and sprinting share the
    // 4.5 m gap, so only speed decides it.
    const std::tuple<bool, float, bool> cases[] = {{false, 3, true}, {true, 4.5f, true}, {false, 4.5f, false}};
    for (const auto& [sprint, gap, clears] : cases) {
        Lay(fmt::format(
            "- {{collider: [{{box: [4, 1, 10], at: [0, -0.5, 0]}}, {{box: [4, 1, 10], at: [0, -0.5, {}]}}]}}",
            10 + gap));
        if (sprint) runner->Sprint();
        runner->SetMovementDirection(FORWARD);
        RunUntil([&] { return Feet().z > 4.6f; });
        TapJump();
        // Long enough to land, and short enough not to run off the far end: a sprinter gets at
        // most about 1.2 * 8 = 9.6 m further, to z = 14.2, and the second box ends at 19.5.
        Run(1.2);
        EXPECT_EQ(runner->IsGrounded(), clears) << gap;
    }
}

TEST_P(ObstacleCourse, ForgivesAJumpThatIsALittleLateOrEarly) {
    // A late press: the box ends at z = 2, and the jump is pressed after the ground is lost. After
    // 0.05 s it still counts, after 0.2 s it doesn't.
    for (const auto& [delay, jumps] : {std::pair(0.05, true), std::pair(0.2, false)}) {
        Lay("- {collider: {box: [4, 1, 4], at: [0, -0.5, 0]}}");
        runner->SetMovementDirection(FORWARD);
        RunUntil([&] { return !runner->IsGrounded(); });
        Run(delay);
        TapJump();
        EXPECT_EQ(PeakDuring(0.5) > 1, jumps) << delay;
    }
    // An early press, made while falling from 3 m. Below 0.7 m it is remembered until the landing
    // and the runner is up again 0.45 s later; at 2.5 m it has lapsed by then.
    for (const auto& [height, jumps] : {std::pair(0.7f, true), std::pair(2.5f, false)}) {
        Lay(FLOOR, UP * 3.0f);
        RunUntil([&] { return Feet().y < height; });
        TapJump();
        Run(0.45);
        EXPECT_EQ(Feet().y > 1, jumps) << height;
    }
}

TEST_P(ObstacleCourse, TakesStepsUpToTheLimitAtAnyPaceAndAngle) {
    // The box is twice the height and centred on y = 0, so its top lies at the height and its
    // riser at z = 1. The values 0.35 and 0.37 stand close on either side of the limit. At the
    // slow pace two seconds cover about 1.5 m, just enough to pass the riser.
    for (float height : {0.05f, 0.2f, 0.35f, 0.37f, 0.6f}) {
        for (Vec3 direction : {FORWARD, FORWARD * 0.15f, Normalized(Vec3(2, 0, 1))}) {
            Lay(fmt::format("- {{collider: {{box: [60, {}, 40], at: [0, 0, 21]}}}}\n{}", 2 * height, FLOOR));
            runner->SetMovementDirection(direction);
            Run(2, [&] { ASSERT_TRUE(runner->IsGrounded()) << height; });
            EXPECT_NEAR(Feet().y, height <= 0.35f ? height : 0, 0.002) << height << " at " << direction.z;
        }
    }
}

TEST_P(ObstacleCourse, KeepsItsFootingUpAndDownStairs) {
    for (const char* form : {"parts", "mesh"}) {
        Lay(fmt::format(
            "- {{parts: [{{stairs: [3, 3, 4], steps: 10, base: [0, 0, 3]}}, {{box: 3, base: [0, 0, 6.5]}}], "
            "collider: {}}}\n{}",
            form, FLOOR));
        // The stair climbs from z = 1 to 5 and the box behind it is a landing from 5 to 8. Up
        // takes 1.3 * 5 = 6.5 m and ends on the landing; down takes 1.6 * 5 = 8 m and ends on the
        // floor before the stair. The second leg starts where the first stops.
        for (const auto& [direction, height] : {std::pair(FORWARD, 3), std::pair(-FORWARD, 0)}) {
            runner->SetMovementDirection(direction);
            Run(height ? 1.3 : 1.6, [&] { ASSERT_TRUE(runner->IsGrounded()) << Feet().z; });
            EXPECT_NEAR(Feet().y, height, 0.002);
        }
    }
}

// Set down mostly inside a step, as a teleport may put it, a character stands on the nearest clear spot, and walks on.
// A hollow mesh is a room, and keeps one that is set down in it.
TEST_P(ObstacleCourse, ComesOutOfAStairThatItIsSetDownIn) {
    // Steps 0.3 m high and 0.4 m deep; step 5 spans z from 3 to 3.4, step 8 from 4.2 to 4.6, the last ends at 5.
    constexpr const char* STAIRS = "- {{parts: [{{stairs: [3, 3, 4], steps: 10, base: [0, 0, 3]}}], collider: {}}}\n{}";
    struct Case {
        const char* form;
        Vec3 start, end;
    };
    // Within step 5 it rises onto the next, whose riser its round foot overhangs, also when only its feet are in the
    // step; from deep inside step 8 the end of the stair is nearer than any tread.
    const Case cases[] = {{"parts", {0, 0.5f, 3.2f}, {0, 2.04f, 3.2f}},
                          {"parts", {0, 1.1f, 3.2f}, {0, 2.04f, 3.2f}},
                          {"parts", {0, 0.5f, 4.4f}, {0, 0, 5.4f}},
                          {"mesh", {0, 0.5f, 4.4f}, {0, 0, 4.4f}}};
    // The height 2.04 follows from the foot's radius. At z = 3.2 the next riser is 0.2 m away and
    // its edge is at y = 2.1, so the foot's centre rests sqrt(0.35² - 0.2²) = 0.287 above the
    // edge, at 2.387, and the feet 0.35 below that.
    for (const auto& [form, start, end] : cases) {
        SCOPED_TRACE(fmt::format("{} at {} {} {}", form, start.x, start.y, start.z));
        Lay(fmt::format(STAIRS, form, FLOOR));
        runner->Mover().SetPosition(start);
        Run(1);
        EXPECT_NEAR(glm::distance(Feet(), end), 0, 0.01) << Feet().x << " " << Feet().y << " " << Feet().z;
        EXPECT_TRUE(runner->IsGrounded());
    }
    // The runner is still the one from the last case, the mesh, so that case must stay last.
    runner->SetMovementDirection(FORWARD);
    Run(1);
    EXPECT_GT(Feet().z, 4.5f) << "a hollow stair holds it in";
    // Here the runner gets its walking order at once, with no time to settle first, so it has to
    // come out of the step while walking.
    Lay(fmt::format(STAIRS, "parts", FLOOR), {0, 0.5f, 3.2f});
    runner->SetMovementDirection(-FORWARD);
    Run(1.5);
    EXPECT_NEAR(Feet().y, 0, 0.002);
    EXPECT_LT(Feet().z, 1) << "it walks down the stair";
}

// Set down deep inside a solid that stands against another, as a bank beside a stair, the shortest way out of the first
// leads into the second, which pushes it back: it comes out on the nearest clear spot all the same, and walks on.
TEST_P(ObstacleCourse, ComesOutOfABankBesideAWallThatItIsSetDownIn) {
    // The bank fills x from 0 to 2 beside the wall, and rises from 0 to 2 m along z from 0 to 8.
    Lay(std::string("- {parts: [{box: [1, 3, 8], base: [-0.5, 0, 4]}, {wedge: [2, 2, 8], base: [1, 0, 4]}], ") +
        "collider: parts}\n" + FLOOR);
    runner->Mover().SetPosition({0.4f, 0.3f, 6});
    Run(1);
    // At z = 6 the bank is 6 / 8 * 2 = 1.5 m high. The way out by the side at x = 0 is only 0.4 +
    // 0.35 = 0.75 m, against more than 1.1 m upwards, but the wall stands there.
    EXPECT_NEAR(Feet().y, 1.5f, 0.05) << Feet().x << " " << Feet().y << " " << Feet().z;
    EXPECT_NEAR(Feet().z, 6, 0.05);
    EXPECT_TRUE(runner->IsGrounded());
    runner->SetMovementDirection(-FORWARD);
    Run(3);
    EXPECT_NEAR(Feet().y, 0, 0.002);
    EXPECT_LT(Feet().z, 0) << "it walks down the bank";
}

TEST_P(ObstacleCourse, WalksSlopesUpToTheLimitAndStandsStillOnThem) {
    for (float degrees : {10.0f, 35.0f, 50.0f}) {
        Lay(Slope(degrees));
        runner->SetMovementDirection(FORWARD);
        runner->Sprint();
        Run(1);
        // One distance fits all three angles, so the speed is kept over the ground plan and not
        // along the surface. At 50 degrees the same 6.4 m beyond the foot means a climb of about
        // 7.6 m.
        EXPECT_NEAR(Feet().z, 7.4, 0.2) << degrees;

        runner->SetMovementDirection({});
        Run(0.5);
        const Vec3 rest = Feet();
        // Compared for equality, with no tolerance, so even the slightest creep down the slope
        // fails.
        Run(1, [&] { ASSERT_EQ(runner->Object().Position(), rest); });

        // Still sprinting, which takes it off the slope and onto the floor within the time. Being
        // grounded in each frame shows that it follows the surface down and doesn't fly off it.
        runner->SetMovementDirection(-FORWARD);
        Run(1.5, [&] { ASSERT_TRUE(runner->IsGrounded()); });
        EXPECT_NEAR(Feet().y, 0, 0.002);
    }
}

TEST_P(ObstacleCourse, CannotWalkOrHopUpASteeperSlope) {
    for (float degrees : {52.0f, 75.0f}) {
        Lay(Slope(degrees));
        // Aimed a little to the side, so that the slope should act as a wall to slide along and
        // not as a dead stop.
        runner->SetMovementDirection(Normalized(Vec3(0.3f, 0, 1)));
        runner->Sprint();
        Run(1, [&] { ASSERT_TRUE(runner->IsGrounded() && Feet().y < 0.005f) << degrees << " " << Feet().y; });
        EXPECT_GT(Feet().x, 1) << "it slides along the foot";
        // A tap in every frame. From the floor a jump reaches 1.4 m; if the slope gave any
        // footing, a second jump would start from higher up and pass 1.45.
        Run(4, [&] {
            TapJump();
            ASSERT_LT(Feet().y, 1.45);
        });
    }
}

TEST_P(ObstacleCourse, RestsInACornerAndWalksOutOfIt) {
    // The inner faces of the two walls meet at z = 5. A circle that touches both has its centre
    // 0.35 / sin(halfAngle) before that point, so the runner stops at z = 2.98 for 10 degrees,
    // 4.51 for 45 and 4.63 for 70.
    for (float halfAngle : {10.0f, 45.0f, 70.0f}) {
        Lay(
            fmt::format("- {{at: [0, 0, 5], turn: {}, collider: {{box: [0.2, 8, 30], at: [-0.1, 0, 0]}}}}\n"
                        "- {{at: [0, 0, 5], turn: {}, collider: {{box: [0.2, 8, 30], at: [0.1, 0, 0]}}}}\n{}",
                        halfAngle, -halfAngle, FLOOR));
        runner->SetMovementDirection(Normalized(Vec3(0.1f, 0, 1)));
        Run(3);
        const Vec3 rest = Feet();
        EXPECT_NEAR(rest.z, 5 - 0.35 / std::sin(Radians(halfAngle)), 0.015);
        // It keeps pushing into the corner all the while, so this would show any jitter between
        // the two walls.
        Run(0.5, [&] { ASSERT_LT(glm::distance(Feet(), rest), 1e-4); });
        TapJump();
        EXPECT_NEAR(PeakDuring(1), 1.4, 0.01);
        runner->SetMovementDirection(-FORWARD);
        Run(0.5);
        EXPECT_LT(Feet().z, rest.z - 2);
    }
}

TEST_P(ObstacleCourse, SlidesPastTheSeamsOfWallsAndFloors) {
    Lay("- {at: [0.85, 0, 0], row: {count: 30, step: [0, 0, 1]}, collider: {box: [1, 4, 1]}}\n"
        "- {parts: [{plane: [1, 1], grid: {count: [3, 60], step: [1, 1]}}], collider: mesh}");
    // The wall's face is at x = 0.85 - 0.5 = 0.35, so a runner at x = 0 just touches it. Half of
    // its push goes into the wall, across a seam in every metre.
    runner->SetMovementDirection(Normalized(Vec3(1, 0, 1)));
    Run(1);
    const float before = Feet().z;
    // Vec2 keeps x and y of the position, so this bounds the drift sideways and in height and
    // leaves out the way along z.
    Run(3, [&] { ASSERT_LT(glm::length(Vec2(Feet())), 0.003); });
    EXPECT_NEAR(Feet().z - before, 3 * 5 / std::sqrt(2), 0.6);
}

TEST_P(ObstacleCourse, NeverLeavesARoomOfThinWallsHoweverHardItIsThrown) {
    Lay("- {parts: [{box: [8, 6, 8], base: [0, 0, 0]}], collider: mesh}\n"
        "- {parts: [{wedge: [2, 2, 1.5], base: [2, 0, 2]}, {sphere: 1, at: [-2, 0, 2]}, {cone: [1, 3], base: [-2, 0, "
        "-2]},"
        " {box: [3, 0.2, 3], at: [3, 1.5, -3], turn: [20, 30, 0]}], collider: parts}");
    // A fixed seed, so a failure comes back with the same throws.
    Random random(7);
    for (int i = 0; i < 100; ++i) {
        runner->Launch(random.OnUnitSphere() * random.Range(0.0f, 150.0f), true, true);
        runner->SetMovementDirection(Horizontal(random.OnUnitSphere()));
        Run(0.3, [&] {
            // The room reaches 4 m to each side and 6 m up. Feet may come to 4 - 0.35 = 3.65 and,
            // with the head at the ceiling, 6 - 1.8 = 4.2, plus 1 cm of slack. The extra
            // parentheses keep the commas in the braces from splitting the macro's arguments.
            ASSERT_TRUE((Bounds{{-3.66f, -0.01f, -3.66f}, {3.66f, 4.21f, 3.66f}}.Contains(Feet())));
            const auto notItself = [&](const Collider& other) { return &other != &runner->Mover().Capsule(); };
            // The capsule is shrunk by 1 cm so that touching a wall is no overlap, and the
            // runner's own capsule is left out, as it would always be found.
            ASSERT_FALSE(
                Physics::AnyOverlap(Solid::UprightCapsule(Feet(), 0.35f, 1.8f).Shrunk(0.01f), {.accept = notItself}));
        });
    }
}

TEST_P(ObstacleCourse, StaysCrouchedUntilThereIsRoomToStand) {
    // The box hangs from y = 1.35 to 2.35 over z from 2 to 5, too low for a height of 1.8.
    Lay(std::string("- {collider: {box: [4, 1, 3], at: [0, 1.85, 3.5]}}\n") + FLOOR);
    runner->SetMovementDirection(FORWARD);
    Run(1);
    EXPECT_LT(Feet().z, 2);
    runner->Crouch();
    RunUntil([&] { return Feet().z > 3; });
    // Asked for under the box, where it can't be granted yet. The runner walks on and should rise
    // once its back is clear, at about 5 + 0.35 = 5.35.
    runner->StopCrouching();
    RunUntil([&] { return !runner->IsCrouching(); });
    EXPECT_NEAR(Feet().z, 5.4, 0.3);
}

TEST_P(ObstacleCourse, IsCarriedByAPlatformAndLandsOnItAgain) {
    constexpr const char* PLATFORM =
        "- {collider: {box: [6, 1, 6], at: [0, -0.5, 0]}, components: {RigidBody: {interpolate: true}}}";
    // Velocity and turn rate in degrees a second. On the turning platform the runner stands 2 m
    // from the axis and is carried along at about 3.1 m/s.
    const std::pair<Vec3, float> motions[] = {{{6, 0, 2}, 0}, {{0, 4, 0}, 0}, {{0, -4, 0}, 0}, {{}, 90}};
    for (const auto& [velocity, turnRate] : motions) {
        SceneObject& platform = Lay(PLATFORM, {2, 0, 0});
        Drive& drive = platform.Add<Drive>();
        drive.velocity = velocity;
        drive.turnRate = turnRate;
        // Measures in the platform's own space how far the runner has strayed from its starting
        // spot. Both poses are interpolated ones, so a runner drawn behind its platform shows up
        // too.
        const auto offPlace = [&] {
            return glm::distance(platform.ToLocalPoint(runner->Object().Position()), {2, 0, 0});
        };
        Run(2, [&] { ASSERT_LT(offPlace(), 0.003); });
        EXPECT_NEAR(DeltaAngle(platform.Yaw(), runner->Object().Yaw()), 0, 0.1);
        // The jump is left to the platforms that move straight, where one who keeps the platform's
        // speed comes down on the same spot.
        if (turnRate != 0) continue;
        TapJump();
        Run(1.5);
        EXPECT_LT(offPlace(), 0.25) << velocity.y;
    }
}

TEST_P(ObstacleCourse, IsPushedByWhatMoves) {
    SceneObject& wall =
        Lay(std::string("- {at: [0, 1, -1], collider: {box: [4, 2, 0.4]}, components: {RigidBody: {}}}\n") + FLOOR);
    wall.Add<Drive>().velocity = FORWARD * 6.0f;
    Run(1);
    // Half the wall's thickness and the runner's radius: 0.2 + 0.35. The runner has no order to
    // move, so the whole way is the wall's doing.
    EXPECT_NEAR(Feet().z, wall.Position().z + 0.55, 0.005);
    EXPECT_NEAR(Feet().y, 0, 0.002);
}

// One who stands still is left alone until something comes that moves by itself, or the floor goes.
TEST_P(ObstacleCourse, StandsStillUntilItIsPushedOrItsFloorGoes) {
    SceneObject& floor = Lay(FLOOR);
    Run(1);
    EXPECT_NEAR(Feet().y, 0, 0.002);
    floor.SetActive(false);
    Run(0.5);
    EXPECT_LT(Feet().y, -0.5);

    SceneObject& wall =
        Lay(std::string("- {at: [0, 1, -3], collider: {box: [4, 2, 0.4]}, components: {RigidBody: {}}}\n") + FLOOR);
    // Lets the runner come to rest beside a wall that doesn't move yet. Only then does the wall
    // start, and it has 2.45 m to cover before it touches.
    Run(1);
    wall.Add<Drive>().velocity = FORWARD * 12.0f;
    Run(0.5);
    EXPECT_NEAR(Feet().z, wall.Position().z + 0.55, 0.01);
}

// A walker keeps the scenery round it from one step to the next, and must still meet what is put in its way, moved
// there from afar or taken away, as furniture is in an apartment, at once and not some steps later.
TEST_P(ObstacleCourse, MeetsSceneryPutMovedAndTakenAwayInItsWay) {
    Lay(FLOOR);
    SceneObject& aside = engine.Build("- {at: [20, 1, 0], collider: {box: [4, 2, 0.4]}}");
    runner->SetMovementDirection(FORWARD);
    Run(0.5);
    // A wall just ahead, which the walker reaches within a step.
    const auto ahead = [&] { return Vec3(0, 1, Feet().z + runner->Mover().Radius() + 0.25f); };
    const auto expectBlockedBy = [&](const SceneObject& wall) {
        float farthest = Feet().z;
        const Tracked watcher;
        // The final position alone would not show a runner that went into the wall for a few steps
        // and was pushed out again, so the farthest point is kept as well.
        Physics::AfterStep().Connect(&watcher, [&] { farthest = std::max(farthest, Feet().z); });
        Run(0.5);
        const float face = wall.Position().z - 0.2f - runner->Mover().Radius();
        EXPECT_LT(farthest, face + 0.005f);
        EXPECT_NEAR(Feet().z, face, 0.01);
    };
    SceneObject& put = engine.Build(fmt::format("- {{at: [0, 1, {}], collider: {{box: [4, 2, 0.4]}}}}", ahead().z));
    expectBlockedBy(put);
    const float stopped = Feet().z;
    put.SetActive(false);
    Run(0.3);
    EXPECT_GT(Feet().z, stopped + 1);
    aside.SetPosition(ahead());
    expectBlockedBy(aside);
}

TEST_P(ObstacleCourse, StandsOnAnotherCharacterAndPartsFromOneInItsPlace) {
    Lay(std::string("- {components: {Character: {}}}\n") + FLOOR, {0.1f, 3, 0});
    Run(1.5);
    // Two round ends meet 0.1 m off centre: their centres are sqrt(0.7² - 0.1²) = 0.693 apart in
    // height, so the feet rest at 1.45 + 0.693 - 0.35 = 1.79.
    EXPECT_NEAR(Feet().y, 1.8, 0.02);
    // Exactly where the other one stands, so their positions give no direction to part in. Hence
    // the check takes only the distance, two radii, and not the side.
    runner->Mover().SetPosition({});
    Run(1);
    EXPECT_NEAR(glm::length(Feet()), 0.7, 0.01);
    EXPECT_NEAR(Feet().y, 0, 0.002);
}

TEST_P(ObstacleCourse, ALaunchRisesAsHighAsItsSpeedSaysAndNoClipPassesThrough) {
    Lay(FLOOR);
    // The speed that rises h metres is sqrt(2 * g * h). Gravity's y is negative, hence the minus;
    // with a gravity of -24, for example, 12 m would need 24 m/s.
    runner->Launch(UP * std::sqrt(-2 * runner->Gravity().y * 12), true, true);
    EXPECT_NEAR(PeakDuring(3), 12, 0.01);
    EXPECT_TRUE(runner->IsGrounded());
    runner->Mover().SetDetectCollisions(false);
    Run(1);
    EXPECT_LT(Feet().y, -5);
}

} // namespace
} // namespace pimlet
