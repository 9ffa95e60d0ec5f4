/*
 * Tests the ball's physics and the touches players make, without a match or a network. The flight
 * tests step a ball through one constant arena and look at impacts, goals and resting. The touch
 * tests hand a body and a ball to `FootballTouch`, and the kick tests feed a `FootballKicker` a
 * series of moments, since it remembers the button and the last touch from one call to the next.
 */
#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "minigames/football/rules/football_kicker.h"
#include "minigames/football/rules/football_trajectory.h"
#include "minigames/football_fixture.h"

namespace pimlet {
namespace {

using enum FootballTouchKind;
using Button = FootballKicker::Button;

const FootballArena ARENA = TestArena();

TEST(FootballFlight, ARollingBallStopsOnTheSameStepEverywhere) {
    FootballBallState ball{CENTRE_SPOT, {0.5f, 0, 0}};
    int steps = 0;
    // Ends because friction brings the speed down to zero, not merely ever closer to it. The exact
    // count catches any change in the step or the friction.
    for (; ball.Velocity.x > 0; ++steps) ARENA.Step(ball);
    EXPECT_EQ(steps, 42);
}

TEST(FootballFlight, ThePathDoesNotDependOnTheFrameRate) {
    FootballTrajectory smooth, jerky;
    for (auto* trajectory : {&smooth, &jerky}) trajectory->Reset({.State = {CENTRE_SPOT, {20, 8, 14}}});
    // 432 small advances end at exactly 3 s, as does the single jump below. The positions are
    // compared for equality, so the path must not depend on where the calls divide the time.
    for (int frame = 1; frame <= 144 * 3; ++frame) smooth.AdvanceTo(ARENA, frame / 144.0);
    jerky.AdvanceTo(ARENA, 3);
    EXPECT_EQ(smooth.Cursor().Position, jerky.Cursor().Position);
    jerky.AdvanceTo(ARENA, 1e6);
    EXPECT_TRUE(jerky.IsResting(ARENA));
}

TEST(FootballFlight, OnlyTheMouthLetsTheBallPastTheEndLine) {
    const struct {
        const char* what;
        FootballBallState ball;
        FootballImpact first;
    } CASES[] = {
        {"into the mouth", {{15, 1, 0}, {25, 0, 0}}, FootballImpact::Net},
        {"at the post", {{15, 1, 2.74f}, {25, 0, 0}}, FootballImpact::Post},
        {"so fast that one step is past the line", {{15.69f, 1, 6}, {34, 0, 0}}, FootballImpact::Wall},
        {"over the bar", {{15.69f, 5, 0}, {34, 0, 0}}, FootballImpact::Wall},
        {"pushed past the line", {{16.5f, 0.3f, -5}, {2, 0, 0}}, FootballImpact::Wall},
    };
    // Taken by value because `Step` changes the ball and the table is constant.
    for (auto [what, ball, first] : CASES) {
        FootballHit hit;
        for (int step = 0; step < 20 && hit.Impact == FootballImpact::None; ++step) hit = ARENA.Step(ball);
        EXPECT_EQ(hit.Impact, first) << what;
        // Only a ball stopped by the net counts, and it counts for goal 1, the one at positive x.
        EXPECT_EQ(ARENA.GetGoalScored(ball), first == FootballImpact::Net ? 1 : FootballArena::NO_GOAL) << what;
    }
}

TEST(FootballFlight, RandomShotsStayInsideAndScoreOnlyThroughAMouth) {
    const FootballGoalShape& mouth = ARENA.RedGoal();
    // A fixed seed repeats the same shots on each run, so a reported shot number can be traced.
    Random random(7);
    int goals = 0;
    for (int shot = 0; shot < 100'000; ++shot) {
        const Vec3 from{random.Range(-17.0f, 17.0f), random.Range(0.0f, 4.0f), random.Range(-8.0f, 8.0f)};
        FootballBallState ball{ARENA.ClampToField(from), random.OnUnitSphere() * random.Range(10.0f, 35.6f)};
        Vec3 lastInFront = ball.Position;
        for (int step = 0; step < 100; ++step) {
            ARENA.Step(ball);
            if (!ARENA.Contains(ball.Position, 0)) FAIL() << "shot " << shot << " left the pitch";
            // Updated after the step but before the goal check, so when a goal is reported this is
            // the last place the ball had before crossing the line. That place must lie between
            // the posts and under the bar.
            if (std::abs(ball.Position.x) <= GOAL_LINE) lastInFront = ball.Position;
            if (ARENA.GetGoalScored(ball) == FootballArena::NO_GOAL) continue;
            ASSERT_TRUE(std::abs(lastInFront.z) < mouth.HalfWidth && lastInFront.y < mouth.BarY) << "shot " << shot;
            ++goals;
            break;
        }
    }
    // Without enough goals the check on the mouth would hardly have been put to use.
    EXPECT_GT(goals, 1000);
}

TEST(FootballTouches, TheBodyDribblesBlocksTrapsAndHeads) {
    const Vec3 atFeet{0.7f, 0.35f, 0}, atHead{0.7f, 1.4f, 0};
    // A block returns 0.35 of the closing speed plus the body's own: 0.35 × 15 = 5.25 for a
    // standing player, and 3 + 0.35 × 16 = 8.6 for one running at 3 into a ball coming at 13.
    const struct {
        FootballPlayerBody body;
        FootballBallState ball;
        FootballTouchKind kind;
        Vec3 velocity;
    } CASES[] = {
        {{}, {atFeet, {}}, None, {}},
        {{.Velocity = {3, 0, 0}}, {atFeet, {}}, Dribble, {4.5f, 0, 0}},
        {{}, {atFeet, {-15, 0, 0}}, Block, {5.25f, 0, 0}},
        {{.Velocity = {3, 0, 0}}, {atFeet, {-13, 0, 0}}, Block, {8.6f, 0, 0}},
        {{.Crouching = true}, {atFeet, {-5, 0, 0}}, Trap, {-0.2f, 0, 0}},
        {{}, {atHead, {-10, 0, 0}}, Header, {5.5f, 0, 0}},
        {{.Grounded = false}, {atHead, {-10, 0, 0}}, Header, {9, 1.5f, 0}},
        {{}, {atHead, {-100, 0, 0}}, Header, {34, 0, 0}},
    };
    for (const auto& [body, ball, kind, velocity] : CASES) {
        // No touch is turned into the untouched ball with kind `None`, so both outcomes go through
        // the same comparison.
        const FootballPlay play = FootballTouch::TryTouch(ARENA, body, ball).value_or(FootballPlay{ball, None});
        EXPECT_EQ(play.Kind, kind) << "case for " << velocity.x;
        EXPECT_LT(glm::distance(play.State.Velocity, velocity), 1e-3f) << "case for " << velocity.x;
    }
}

class FootballKicks : public testing::Test {
protected:
    // The body stays at the origin, running at 4 along x, so `ballX` is the ball's distance ahead
    // of it. Times within a test must rise.
    std::optional<FootballPlay> At(double time, Button button, float ballX, bool isLocked = false) {
        const FootballBallState ball{{ballX, 0.3f, 0}, {}};
        return m_kicker.Update(ARENA, {time, {.Velocity = {4, 0, 0}}, ball, {}, button, isLocked});
    }

    FootballKicker m_kicker;
};

TEST_F(FootballKicks, AKickReleasedOutOfReachWaitsAMoment) {
    At(1, Button::Pressed, 3);
    EXPECT_FALSE(At(1.5, Button::Up, 1.7f));
    // The kick waited 0.2 s for the ball to come within reach. Its speed is 10 + 7.605 + 1.4 =
    // 19.005, the last part being 0.35 of the body's 4.
    const auto shot = At(1.7, Button::Up, 1.4f);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Kind, Shot);
    EXPECT_NEAR(shot->State.Velocity.x, 10 + 15 * 0.507f + 0.35f * 4, 0.01f);

    At(3, Button::Pressed, 3);
    At(3.1, Button::Up, 1.7f);
    // Here 0.4 s have passed since the release, and the kick is forgotten.
    EXPECT_FALSE(At(3.5, Button::Up, 1.4f));
}

TEST_F(FootballKicks, AKickIsNeverSentOnTheHeelsOfADribble) {
    EXPECT_EQ(At(1, Button::Pressed, 0.7f)->Kind, Dribble);
    // A match refuses a touch that follows too soon on another, so the kick is held back rather
    // than lost. It goes out 0.11 s after the dribble, and as a pass because the button was down
    // so briefly.
    EXPECT_FALSE(At(1.02, Button::Up, 0.7f));
    EXPECT_FALSE(At(1.06, Button::Up, 0.7f));
    EXPECT_EQ(At(1.11, Button::Up, 0.7f)->Kind, Pass);
}

TEST_F(FootballKicks, AMenuOrACelebrationStopsAKick) {
    At(1, Button::Pressed, 1.2f);
    At(1.2, Button::Taken, 1.2f);
    // The ball is well within reach, so only the taken button explains why nothing happens.
    EXPECT_FALSE(At(1.3, Button::Up, 1.2f));
    At(2, Button::Pressed, 1.2f);
    // At 0.5 the ball is near enough to dribble, so the lock has to stop more than the kick.
    EXPECT_FALSE(At(2.1, Button::Up, 0.5f, true));
}

} // namespace
} // namespace pimlet
