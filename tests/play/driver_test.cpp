/*
 * Checks the tools that the other play tests stand on: a scripted game builds and draws what it is
 * told, a failed command gives both a message and a picture, and a slow link holds from the first
 * connection on.
 */
#include <gmock/gmock.h>

#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(ScriptedPlayer, DrawsWhatItBuiltAndFailsWithAMessageAndAPicture) {
    Town town;
    const Player ann = town.Launch("Ann", {"--scene", "studio"});
    ann.Do("size 320 180");
    const std::string emptyFloor = ann.Ask("stats");
    ann.Do("build {}", Quoted("{name: Ball, at: [1, 2, 3], parts: [{sphere: 1}]}"));
    EXPECT_EQ(ann.Where("Ball"), Vec3(1, 2, 3));
    // The second number of the stats has to rise once there is a ball to draw, so the scene is
    // compared with its own empty floor.
    EXPECT_GT(Player::ReadPoint(ann.Ask("stats")).y, Player::ReadPoint(emptyFloor).y);

    EXPECT_THAT([&] { ann.Where("Cube"); }, ThrowsMessage<std::runtime_error>(HasSubstr("no object named 'Cube'")));
    EXPECT_TRUE(std::filesystem::exists(ann.DataDir() / "failure.png"));
}

// The very first command of a script, on the loading screen and before there is any network to give it to.
TEST(ScriptedPlayer, GivesTheFirstConnectionABadLineThoughTheTownHasNotLoadedYet) {
    constexpr double DELAY = 1;
    Town town;
    const Player server = town.Server();
    const Player ann = town.Launch("Ann", town.ConnectOptions());
    ann.Do("link {} 0", DELAY);
    ann.Do("join Ann");
    const double sent = town.Elapsed();
    ann.Say("Slowly");
    town.WaitUntil("the line to arrive", [&] { return server.HasLogged("Ann(0): Slowly"); });
    // Only the lower bound is checked, since a busy machine may take longer. A line that came
    // sooner would have skipped the delay.
    EXPECT_GE(town.Elapsed() - sent, DELAY);
}

} // namespace
} // namespace pimlet::play
