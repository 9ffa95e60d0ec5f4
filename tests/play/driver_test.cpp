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
    EXPECT_GT(Player::ReadPoint(ann.Ask("stats")).y, Player::ReadPoint(emptyFloor).y);

    EXPECT_THAT([&] { ann.Where("Cube"); }, ThrowsMessage<std::runtime_error>(HasSubstr("no object named 'Cube'")));
    EXPECT_TRUE(std::filesystem::exists(ann.DataDir() / "failure.png"));
}

} // namespace
} // namespace pimlet::play
