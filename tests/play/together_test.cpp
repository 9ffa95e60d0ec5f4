/*
 * Runs two game clients in one town and compares what each shows of the other, first over a slow,
 * lossy line and then across a quit and a rejoin. The watcher is asked about the other by name,
 * while the true place comes from that player's own client, so such a check spans the whole trip
 * over the network.
 */
#include <gmock/gmock.h>

#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

constexpr float RUN_STEP = 5.0f / 30; // metres in one frame

// 100 ms there and back, with one datagram in twenty lost.
Player JoinOverABadLine(Town& town, const std::string& name) {
    town.Server();
    const Player player = town.Launch(name, town.ConnectOptions());
    player.Do("wait-loaded");
    // The link is set before joining, so the join itself has to get through the loss as well.
    player.Do("link 0.05 0.05");
    player.Do("join {}", name);
    return player;
}

TEST(Together, FriendsSeeEachOtherRunJumpCrouchSitAndEmoteOverABadLine) {
    Town town;
    const Player ann = JoinOverABadLine(town, "Ann"), bob = JoinOverABadLine(town, "Bob");
    const auto bobSees = [&](const char* pose) {
        town.WaitUntil(
            pose, [&] { return bob.Ask("pose Ann") == pose; }, 2);
    };
    ann.Do("teleport -9 0 -13 90");
    bob.Do("teleport 7 0 -19 0");
    town.Wait(1);
    EXPECT_LT(glm::distance(ann.PimletAt("Bob"), bob.PimletAt()), 0.05f);

    ann.Do("down W");
    town.Wait(1);
    for (int frame = 0; frame < 60; ++frame) {
        const Vec3 before = bob.PimletAt("Ann");
        bob.Do("step");
        // Half a step either way lets through 0.083 to 0.25 m a frame, so both a frame in which
        // Ann stands still and one in which she covers two steps at once, 0.33 m, fail.
        EXPECT_NEAR(bob.PimletAt("Ann").x - before.x, RUN_STEP, RUN_STEP / 2) << "frame " << frame;
    }
    ann.Do("up W");
    town.Wait(1);
    EXPECT_LT(glm::distance(bob.PimletAt("Ann"), ann.PimletAt()), 0.05f);

    ann.Do("down Space");
    town.WaitUntil(
        "the jump", [&] { return bob.PimletAt("Ann").y > 1; }, 2);
    ann.Do("up Space");
    town.Wait(1);

    ann.Do("down Ctrl");
    bobSees("Sneak");
    ann.Do("up Ctrl");
    town.Wait(0.5);
    ann.Press("Pad Right");
    bobSees("Sit");
    ann.Press("1");
    bobSees("Wave");
    bob.Photograph("together");
}

// Avatars are pooled, so a newcomer gets the object of whoever left last.
TEST(Together, AnAvatarKeepsNothingOfItsLastPlayer) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob");
    // Taken before Bob sits or speaks, since it is what the rejoined Bob must match.
    const Lines usualLook = ann.Do("look-of Bob");
    bob.Press("Pad Right");
    town.Wait(1);
    bob.Say(
        "This line is long enough to be in the bubble for as long as any can be, which is fifteen seconds from now.");
    ann.WaitFor("Bob: This line");
    EXPECT_EQ(ann.Ask("pose Bob"), "Sit");
    bob.Quit();

    town.Join("Bob");
    town.Wait(1);
    EXPECT_EQ(ann.Do("look-of Bob"), usualLook);
    EXPECT_EQ(ann.Ask("pose Bob"), "Move");
    EXPECT_THAT(ann.Ask("stance Bob"), testing::HasSubstr("1.80"));
}

} // namespace
} // namespace pimlet::play
