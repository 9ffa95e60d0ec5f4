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

} // namespace
} // namespace pimlet::play
