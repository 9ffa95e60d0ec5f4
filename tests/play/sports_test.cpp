/*
 * Plays football and the high jump through scripted players, and checks the ball, the bar, the
 * score and the count of failed attempts. Some tests run offline; others compare the server's view
 * with that of clients, a few of them on a slow line that loses datagrams. The claim commands
 * report a touch or a knock directly, so a test can make reports that the server has to refuse, or
 * knock the bar without a run-up. Ball and bar return to fixed resting places, and much of the
 * waiting is for that return.
 */
#include <gmock/gmock.h>

#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr Vec3 CENTRE_SPOT{70, 0.3f, 0};

// The answer to "ball" has the position on its first line, which Ask reads elsewhere, the velocity
// on the second and the score on the third.
Vec3 BallVelocity(const Player& player) {
    return Player::ReadPoint(player.Do("ball").at(1));
}

std::string Score(const Player& player) {
    return player.Do("ball").at(2);
}

// Facing red's goal.
void StepUpToTheBall(Town& town, const Player& player) {
    // This is 1.1 m short of the ball at x 70, facing it. After a goal the ball first has to come
    // back, hence the wait for the exact centre spot before anything is kicked.
    player.Do("teleport 68.9 0 0 90");
    town.WaitUntil("the kickoff", [&] { return Player::ReadPoint(player.Ask("ball")) == CENTRE_SPOT; });
    town.Wait(0.5);
}

// 150 ms there and back, with one datagram in twenty lost.
Player JoinOverABadLine(Town& town, const std::string& name) {
    town.Server();
    const Player player = town.Launch(name, town.ConnectOptions());
    player.Do("wait-loaded");
    // The line is made bad before the join, so joining already has to work over it. 0.075 s each
    // way makes the 150 ms, and 0.05 is the one in twenty.
    player.Do("link 0.075 0.05");
    player.Do("join {}", name);
    return player;
}

TEST(Football, APlayerDribblesPassesAndHeads) {
    Town town;
    const Player ann = town.PlayOffline();
    StepUpToTheBall(town, ann);
    EXPECT_TRUE(ann.Sees("to pass, hold to shoot"));

    // Sends the ball straight up, which gives her time to get beneath it. She jumps once it is
    // falling, so that her head meets it on its way down.
    ann.Do("claim-touch 0 9 0");
    ann.Do("teleport 69.6 0 0 90");
    town.WaitUntil("the ball to drop", [&] { return BallVelocity(ann).y < -1; });
    ann.Press("Space");
    town.WaitUntil(
        "the header", [&] { return BallVelocity(ann).x > 3; }, 1);

    town.WaitUntil(
        "the ball to stop", [&] { return BallVelocity(ann) == Vec3{}; }, 15);
    const Vec3 ball = ann.Where("Football");
    // She starts 2 m from the ball on its far side in x and runs towards smaller x, pushing it
    // ahead of her.
    ann.Do("teleport {} 0 {} -90", ball.x + 2, ball.z);
    EXPECT_THAT(ann.Do("hear hold W 1.5"), Contains(HasSubstr("Football/Kick")));
    // The ball must still be in front after the run, between 0.6 and 1.8 m away: neither lost nor
    // overrun.
    EXPECT_NEAR(ann.PimletAt().x - ann.Where("Football").x, 1.2f, 0.6f);

    // The pass is made on the run, with W still down, and must leave towards smaller x, the way
    // she faces.
    ann.Do("down W");
    ann.Press("E");
    town.WaitUntil(
        "the pass", [&] { return BallVelocity(ann).x < -9; }, 0.5);
}

TEST(Football, FiveShotsWinTheMatch) {
    Town town;
    const Player ann = town.PlayOffline();
    for (int goal = 1; goal <= 5; ++goal) {
        StepUpToTheBall(town, ann);
        // Holding E charges the shot, and letting go releases it. Waiting for MAX! gives each of
        // the five shots full strength.
        ann.Do("down E");
        ann.WaitFor("MAX!", 1.5);
        ann.Do("up E");
        ann.WaitFor(fmt::format("BLUE {}  -  0 RED", goal), 2);
        EXPECT_TRUE(ann.Sees("Ann scores for BLUE"));
        EXPECT_EQ(ann.Sees("BLUE WINS!"), goal == 5);
        if (goal == 1) ann.WaitFor("Score on the football pitch.");
    }
    // The won match is cleared by itself, and the score starts again from nothing.
    town.Wait(3.5);
    EXPECT_EQ(Score(ann), "0 - 0");
}

TEST(Football, OverABadLineAKickIsImmediateAndEverybodyAgreesWhereItEnds) {
    Town town;
    const Player ann = JoinOverABadLine(town, "Ann"), bob = JoinOverABadLine(town, "Bob");
    bob.Do("teleport 78 0 -7 0");
    StepUpToTheBall(town, ann);

    // Ann is near enough, but 40 is too fast. Bob's speed would pass, but from 78, -7 he is about
    // 10.6 m from the ball. Neither claim may move it on the server.
    ann.Do("claim-touch 40 0 0");
    bob.Do("claim-touch 10 0 0");
    town.Wait(1);
    EXPECT_EQ(Player::ReadPoint(town.Server().Ask("ball")), CENTRE_SPOT) << "too fast, and too far away";

    // A short press, a full charge and a half charge, each in another direction. Each kick starts
    // from where the last one left the ball.
    for (const auto& [yaw, charge] : {std::pair{30, 0.1}, {-20, 1.0}, {170, 0.5}}) {
        const Vec3 from = ann.Where("Football") - FromYaw(float(yaw)) * FORWARD;
        ann.Do("teleport {} 0 {} {}", from.x, from.z, yaw);
        town.Wait(1);
        ann.Do("down E");
        town.Wait(charge);
        ann.Do("up E");
        ann.Do("step");
        // Read one step after the release, before an answer could come back over the line, so the
        // speed shows that her own game moves the ball without waiting for the server.
        const float speed = glm::length(BallVelocity(ann));
        ASSERT_GT(speed, 9.9f) << yaw;

        for (int frame = 0; frame < 60; ++frame) {
            const Vec3 forAnn = ann.Where("Football"), forBob = bob.Where("Football");
            ann.Do("step");
            // A step may move the ball by a thirtieth of a second's travel and a tenth more, 0.44
            // m at a speed of 12. A larger jump would mean that the server's news had pulled the
            // ball about on the kicker's screen.
            EXPECT_LT(glm::distance(ann.Where("Football"), forAnn), 1.1f * speed / 30) << yaw << " frame " << frame;
            // News of a hard shot can come too late to glide to, if it has to be sent again.
            if (speed > 12) continue;
            EXPECT_LT(glm::distance(bob.Where("Football"), forBob), 1) << yaw << " frame " << frame;
        }
        town.WaitUntil("the ball to stop", [&] { return BallVelocity(town.Server()) == Vec3{}; });
        // The server's ball stops first; the clients get a second to hear of it before they are
        // compared with it.
        town.Wait(1);
        const Vec3 truth = Player::ReadPoint(town.Server().Ask("ball"));
        for (const Player& player : {ann, bob}) EXPECT_LT(glm::distance(player.Where("Football"), truth), 0.02f);
    }
}

constexpr Vec3 BAR_AT_REST{78, 1.15f, -56.5f};

// Within 3 cm of its rest, so a bar that is lying down or still on its way back does not count as
// up.
bool IsBarUp(const Player& player) {
    return glm::distance(player.Where("High-jump bar"), BAR_AT_REST) < 0.03f;
}

TEST(HighJump, AKnockedBarStandsAgainAndItsCountOutlivesTheServer) {
    Town town;
    const Player ann = JoinOverABadLine(town, "Ann"), bob = town.Join("Bob");
    ann.Do("teleport 78 0 -53 180");
    bob.Do("teleport 78 0 -49 180");
    bob.WaitFor("Failed attempts: 0");

    town.Wait(1);
    // Bob stands 7.5 m from the bar, too far for a small push. Ann is near enough, but claims to
    // have moved it by 2.
    bob.Do("claim-knock 0 0 0.5");
    ann.Do("claim-knock 0 0 2");
    town.Wait(1);
    EXPECT_TRUE(IsBarUp(town.Server())) << "from too far away, and moved too far";
    ann.Do("claim-knock 0 0 -0.5");
    town.WaitUntil("the knock", [&] { return !IsBarUp(town.Server()); });
    town.WaitUntil("the reset", [&] { return IsBarUp(town.Server()); });
    town.Wait(1.5);
    EXPECT_TRUE(bob.Sees("Failed attempts: 0")) << "a knock claimed from 3 m before the bar is nobody's failure";

    // This time she really runs into the bar, so the failure is hers and counts.
    ann.Hold("W", 0.8);
    EXPECT_FALSE(IsBarUp(ann));
    // Back out of the way, since a bar does not settle while somebody stands in it.
    ann.Do("teleport 78 0 -53 180");
    town.Wait(1.5);
    for (const Player& player : {ann, bob, town.Server()}) EXPECT_LT(player.Where("High-jump bar").y, 0.6f);
    // The bar still lay down after 1.5 s; 1.2 s later, 2.7 s after she stepped back, it must be up
    // again for both clients and the server.
    town.Wait(1.2);
    for (const Player& player : {ann, bob, town.Server()}) EXPECT_TRUE(IsBarUp(player));
    bob.WaitFor("Failed attempts: 1");

    // The server quits as well, so the count that Cat reads afterwards must have been kept outside
    // the running game.
    for (const Player& player : {ann, bob, town.Server()}) player.Quit();
    town.StartServer();
    const Player cat = town.Join("Cat");
    cat.Do("teleport 78 0 -51 180");
    cat.WaitFor("Failed attempts: 1");
}

TEST(HighJump, AGoodJumpClearsItAndThirtyFailuresEarnTheAchievement) {
    Town town;
    const Player ann = town.PlayOffline();
    ann.Do("teleport 78 0 -51 180");
    ann.Do("down W");
    while (ann.PimletAt().z > -54.7f) ann.Do("step");
    // She takes off about 1.8 m before the bar at z -56.5 with W still down, and must come down at
    // least 1 m behind it without having touched it.
    ann.Hold("Space", 0.8);
    ann.Do("up W");
    EXPECT_LT(ann.PimletAt().z, -57.5f);
    EXPECT_TRUE(IsBarUp(ann));

    ann.Do("teleport 78 0 -55.6 180"); // where a knock could be hers
    for (int knock = 1; knock <= 30; ++knock) {
        // Looked for before each knock, so the achievement must not come after 29 failures or
        // fewer.
        EXPECT_FALSE(ann.Sees("Raising the Bar"));
        ann.Do("claim-knock 0 0 -0.5");
        // Long enough for the bar to fall and stand up again, so that the next claim meets a
        // standing bar.
        town.Wait(3);
    }
    ann.WaitFor("Raising the Bar");
}

TEST(HighJump, SoonerOrLaterItThrowsWhoeverStandsOnIt) {
    Town town;
    const Player ann = town.PlayOffline();
    // One reset in three throws, so sixty without a throw do not happen.
    for (int knock = 0; knock < 60; ++knock) {
        ann.Do("teleport 78 0 -53 180");
        town.Wait(1);
        // Moves the bar from 1.15, -56.5 by -1 in height and 1 in z, to 0.15, -55.5. That is where
        // she is put next, just above it.
        ann.Do("claim-knock 0 -1 1");
        town.Wait(1.2);
        ann.Do("teleport 78 0.2 -55.5 180");
        town.WaitUntil("the reset", [&] { return IsBarUp(ann); });
        town.Wait(0.25);
        // One throw is enough to pass. With one reset in three throwing, sixty in a row without a
        // throw have a chance of about 3 in 100 billion.
        if (ann.PimletAt().y > 0.5f) return;
        ASSERT_NEAR(ann.PimletAt().z, -55.5f, 0.1f) << "the bar must not carry its rider back with it";
    }
    FAIL() << "never thrown";
}

TEST(HighJump, ABarThatStandsUpIntoSomebodyWaitsUntilTheyStepAway) {
    Town town;
    const Player ann = town.Join("Ann");
    // Arriving in the bar is no attempt at it, on her own screen nor on the server; it waits until she steps out.
    ann.Do("teleport 78 0 -56.5 180");
    town.Wait(30);
    for (const Player& player : {ann, town.Server()}) EXPECT_TRUE(IsBarUp(player));
    EXPECT_TRUE(ann.Sees("Failed attempts: 0"));

    ann.Do("teleport 78 0 -53 180");
    town.Wait(1);
    // A real run into the bar must bring the count to 1, which also shows that the half minute
    // spent inside it added nothing.
    ann.Hold("W", 0.8);
    ann.WaitFor("Failed attempts: 1", 4);
}

TEST(HighJump, AKnockIsNotChargedToAPlayerWhoHasLeft) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob");
    // From 0.9 m before the bar a knock can be hers, unlike one from z -53.
    ann.Do("teleport 78 0 -55.6 180");
    bob.Do("teleport 76 0 -51 180");
    town.Wait(1);
    ann.Do("claim-knock 0 0 -0.5");
    // She leaves after the knock has reached the server but before its outcome is settled. Bob
    // must still see the failure counted, though there is no longer a player to credit it to.
    town.Wait(0.3);
    ann.Quit();
    bob.WaitFor("Failed attempts: 1");
}

} // namespace
} // namespace pimlet::play
