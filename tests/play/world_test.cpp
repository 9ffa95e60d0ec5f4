#include <gmock/gmock.h>

#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr Vec3 TUTORIAL_START{-287.5f, 0, -10};

bool IsInTheSquare(const Player& player) {
    return glm::length(player.PimletAt()) < 25;
}

void StepUntil(const Player& player, const std::function<bool(Vec3)>& hasArrived, double seconds = 10) {
    for (int frame = 0; !hasArrived(player.PimletAt()); ++frame) {
        if (frame > seconds * 30) throw std::runtime_error("the avatar got no farther than " + player.Ask("pimlet"));
        player.Do("step");
    }
}

float PeakDuring(const Player& player, double seconds) {
    float peak = 0;
    for (int frame = 0; frame < seconds * 30; ++frame) {
        player.Do("step");
        peak = std::max(peak, player.PimletAt().y);
    }
    return peak;
}

Player JoinAsNewcomer(Town& town) {
    const Player player = town.Launch("Ann");
    player.Do("keep-tutorial");
    player.Do("join Ann");
    return player;
}

TEST(Tutorial, ANewPlayerLearnsTheMovesAndLeavesForGood) {
    Town town;
    const Player ann = JoinAsNewcomer(town);
    const auto runTo = [&](float x) { StepUntil(ann, [&](Vec3 at) { return at.x > x; }); };
    EXPECT_LT(glm::distance(ann.PimletAt(), TUTORIAL_START), 0.1f);
    EXPECT_TRUE(ann.Sees("Press [space] to jump"));
    EXPECT_FALSE(ann.Sees("{Jump}"));
    ann.Do("stick right 0.5 0");
    ann.Do("step");
    ann.Do("stick right 0 0");
    EXPECT_TRUE(ann.Sees("Press [pad_a] to jump")) << "as the prompts do, the signs show the pad in hand";
    ann.Press("W");
    EXPECT_TRUE(ann.Sees("Press [space] to jump")) << "and the keys again once a key is used";

    ann.Do("teleport -275 1 -16");
    town.Wait(2);
    EXPECT_LT(glm::distance(ann.PimletAt(), TUTORIAL_START), 0.1f) << "the sea brings a beginner back to the start";

    ann.Do("down W");
    for (float edge : {-276.8f, -272.9f, -268.9f}) {
        runTo(edge);
        ann.Press("Space");
    }
    town.Wait(4);
    EXPECT_NEAR(ann.PimletAt().x, -259, 0.2) << "the hedge stops whoever stands upright";
    ann.Do("down Ctrl");
    runTo(-255.5f);
    ann.Do("up Ctrl");
    ann.Do("down Shift");
    runTo(-242);
    ann.Press("Space");
    runTo(-226);
    ann.Do("up W");
    ann.Press("1");
    town.Wait(0.5);
    EXPECT_EQ(ann.Ask("pose"), "Wave");

    ann.Do("down W");
    ann.WaitFor("First Steps");
    ann.Do("up W");
    town.Wait(1);
    EXPECT_TRUE(IsInTheSquare(ann));

    ann.Quit();
    EXPECT_TRUE(IsInTheSquare(JoinAsNewcomer(town)));
}

TEST(World, DoorsFadeAndCarryAndTheVoidGivesBack) {
    Town town;
    const Player ann = town.PlayOffline();
    const auto isAt = [&](const char* door) { return glm::distance(ann.PimletAt(), ann.Where(door)) < 0.2f; };
    const auto showsPrompt = [&] {
        return std::ranges::any_of(ann.Do("texts world"),
                                   [](const std::string& text) { return text.ends_with("Enter"); });
    };

    ann.Do("teleport -14 0 -5.2 -90");
    EXPECT_FALSE(showsPrompt());
    ann.Hold("W", 1.5);
    EXPECT_TRUE(showsPrompt()) << "walking into this kind of door does not enter it";
    ann.Press("E");
    EXPECT_FALSE(showsPrompt());
    EXPECT_TRUE(IsInTheSquare(ann)) << "not before the screen is black";
    ann.Hold("S", 1);
    EXPECT_TRUE(isAt("Door to the Square/Arrival")) << "the controls are locked meanwhile";

    town.Wait(0.4);
    ann.Press("E");
    town.Wait(1);
    EXPECT_TRUE(isAt("Door to the Square/Arrival")) << "the door rests for a second";
    ann.Press("E");
    town.Wait(2.5);
    EXPECT_TRUE(isAt("Door to the fair/Arrival"));

    const Vec3 beforeDoor = ann.Where("Door in the clouds/Arrival");
    ann.Do("teleport {} {} {} 205", beforeDoor.x, beforeDoor.y, beforeDoor.z);
    ann.Hold("W", 0.6);
    town.Wait(1.5);
    EXPECT_TRUE(isAt("Door to the fair/Arrival"));

    ann.Do("teleport 320 1 0");
    EXPECT_THAT(ann.Do("hear wait 2"), Contains(HasSubstr("Avatar/")));
    EXPECT_TRUE(IsInTheSquare(ann));
}

TEST(World, TheGateHoldsBackSilverAndOpensAtGold) {
    Town town;
    const Player ann = town.PlayOffline();
    ann.Do("add-points 150");
    ann.Do("teleport -72.5 0 40");
    ann.Do("down W");
    ann.WaitFor("Gold rank and up");
    for (int attempt = 0; attempt < 4; ++attempt) ann.Hold("Space", 0.8);
    EXPECT_LT(ann.PimletAt().z, 44);

    ann.Do("up W");
    ann.Do("teleport -72.5 0 40.5");
    ann.Do("add-points 50");
    ann.WaitFor("Right this way");
    town.Wait(1);
    ann.Photograph("gold_gate_open");
    ann.Hold("W", 2);
    EXPECT_GT(ann.PimletAt().y, 1) << "on the stairs behind the gate";
}

TEST(World, ThePlaythingsThrowLiftAndCarry) {
    Town town;
    const Player ann = town.PlayOffline();

    ann.Do("teleport 51.9 1 -44");
    EXPECT_NEAR(PeakDuring(ann, 1.2), 0.4 + 15 * 15 / 48.0, 0.25) << "a trampoline";

    ann.Do("teleport 53 0 -40.3 -90");
    ann.Hold("W", 0.4);
    EXPECT_GT(PeakDuring(ann, 1.2), 0.5);
    EXPECT_GT(ann.PimletAt().x, 54) << "a bumper throws back";

    for (const auto& [x, height] : {std::pair(44.2, 5.15), std::pair(49.0, 1.4)}) {
        ann.Do("teleport {} 0 -70.4", x);
        ann.Do("step 2");
        ann.Press("Space");
        EXPECT_NEAR(PeakDuring(ann, 3), height, 0.1) << "on the moon floor, then off it";
    }

    ann.Do("teleport 51 0 -75 -48");
    StepUntil(ann, [](Vec3 at) { return at.y > 14; });
    ann.Hold("W", 0.8);
    town.Wait(1);
    EXPECT_NEAR(ann.PimletAt().y, 14.25, 0.05) << "the fan reaches the garden";

    ann.Do("teleport 46.4 14.3 -72.2");
    town.Wait(1);
    EXPECT_LT(glm::distance(ann.PimletAt(), ann.Where("Beside the trampolines")), 0.1f);
}

TEST(World, TheTunnelTakesItsTuneUpWhereItStoppedAndTheChurchIsHushed) {
    Town town;
    const Player ann = town.PlayOffline();
    const auto stay = [&](bool inside, double seconds) {
        ann.Do("teleport {} 0 -46.5", inside ? 17 : 0);
        town.Wait(seconds);
        return ann.Ask("timeline Tunnel music");
    };
    stay(true, 3);
    stay(false, 1);
    EXPECT_NEAR(std::stod(stay(true, 2)), 6, 0.3);
    EXPECT_EQ(stay(false, 10), "silent");
    EXPECT_NEAR(std::stod(stay(true, 1)), 9, 0.4);

    EXPECT_EQ(ann.Ask("timeline Church hush"), "silent");
    const Vec3 nave = ann.Where("Church hush");
    ann.Do("teleport {} 0.5 {}", nave.x, nave.z);
    EXPECT_NE(ann.Ask("timeline Church hush"), "silent");
}

TEST(PlatformerDemo, TheHeroJumpsToTheDoorAndOpensIt) {
    Town town;
    const Player demo = town.Launch("Ann", {"--scene", "platformer_demo"});
    demo.Do("down D");
    demo.Press("W");
    town.Wait(1.5);
    demo.Do("up D");
    EXPECT_NEAR(demo.Where("Hero").x, 2, 0.2) << "it moves only while it jumps";
    EXPECT_NEAR(demo.Where("Camera").x, 2, 0.2);
    EXPECT_TRUE(demo.Sees("Open E"));
    demo.Press("E");
    town.Wait(2);
    EXPECT_TRUE(demo.Sees("Close E"));
    demo.Photograph("platformer_demo");
}

} // namespace
} // namespace pimlet::play
