/*
 * Checks the tutorial, the doors, the gate and other fixtures of the town, and a small platformer
 * scene, by putting an avatar somewhere and reading where the game takes it. Commands and keys go
 * in, game time passes through waits or single steps, and then places, texts, poses or sounds are
 * read back. The stepping helpers look at the avatar every frame, at 30 frames a second, so that a
 * short-lived height or position is not missed.
 */
#include <gmock/gmock.h>

#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr Vec3 TUTORIAL_START{-287.5f, 0, -10};

// Measured in three dimensions from the origin, so being 50 m under the Square does not count as
// being in it.
bool IsInTheSquare(const Player& player) {
    return glm::length(player.PimletAt()) < 25;
}

// Looks before it steps, so it takes no time if she is already there. The limit throws rather than
// hangs: with 10 s it gives up after 301 steps, and the exception ends the test.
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
    // One frame of tilt is enough to make the pad the device in use; the stick is let go at once
    // so that the tilt does not go on through what follows.
    ann.Do("stick right 0.5 0");
    ann.Do("step");
    ann.Do("stick right 0 0");
    EXPECT_TRUE(ann.Sees("Press [pad_a] to jump")) << "as the prompts do, the signs show the pad in hand";
    ann.Press("W");
    EXPECT_TRUE(ann.Sees("Press [space] to jump")) << "and the keys again once a key is used";

    ann.Do("teleport -275 1 -16");
    town.Wait(2);
    EXPECT_LT(glm::distance(ann.PimletAt(), TUTORIAL_START), 0.1f) << "the sea brings a beginner back to the start";

    // W stays down through the jumps, so each Space has to come just as she passes the edge, which
    // is why runTo looks at her every frame.
    ann.Do("down W");
    for (float edge : {-276.8f, -272.9f, -268.9f}) {
        runTo(edge);
        ann.Press("Space");
    }
    town.Wait(4);
    EXPECT_NEAR(ann.PimletAt().x, -259, 0.2) << "the hedge stops whoever stands upright";
    // W is still held while the hedge stops her, so crouching alone is what lets her through.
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
    // The second newcomer asks to keep the tutorial just as the first did, so landing in the
    // Square comes from having finished it once.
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
    // S is held during the passage; if it still steered, she would end up more than 0.2 m from the
    // arrival point.
    ann.Hold("S", 1);
    EXPECT_TRUE(isAt("Door to the Square/Arrival")) << "the controls are locked meanwhile";

    town.Wait(0.4);
    ann.Press("E");
    town.Wait(1);
    EXPECT_TRUE(isAt("Door to the Square/Arrival")) << "the door rests for a second";
    // The same key at the same spot now works, which shows that the press before was refused for
    // coming too soon.
    ann.Press("E");
    town.Wait(2.5);
    EXPECT_TRUE(isAt("Door to the fair/Arrival"));

    const Vec3 beforeDoor = ann.Where("Door in the clouds/Arrival");
    ann.Do("teleport {} {} {} 205", beforeDoor.x, beforeDoor.y, beforeDoor.z);
    // No E is pressed here: this door takes her in when she walks into it.
    ann.Hold("W", 0.6);
    town.Wait(1.5);
    EXPECT_TRUE(isAt("Door to the fair/Arrival"));

    ann.Do("teleport 320 1 0");
    EXPECT_THAT(ann.Do("hear wait 2"), Contains(HasSubstr("Avatar/")));
    EXPECT_TRUE(IsInTheSquare(ann));
    // However far below the town she finds herself, and wherever, the void gives her back.
    for (const char* below : {"0 -50 0", "0 -5000 0", "3100 -20 0"}) {
        ann.Do("teleport {}", below);
        ann.Wait(2);
        EXPECT_TRUE(IsInTheSquare(ann)) << below;
    }
}

// Every closed space of every kind of building, and of each building of its own: a teleport into one leaves her
// outside, where nothing solid holds her and she can see out, and never in a pocket she cannot leave.
TEST(World, ATeleportIntoAnyBuildingLeavesHerOutsideIt) {
    const struct {
        const char* space;
        Vec3 at;
    } spaces[] = {
        {"roof space of the TallHouse north of the Square", {-13.5f, 10, 26.5f}},
        {"roof space of the TallHouse east of the Square", {26.5f, 10, -9.5f}},
        {"roof space of the TallHouse west of the Square", {-26.5f, 10, 9.5f}},
        {"roof space of the TallHouse by the harbour", {-8.5f, 10, -61}},
        {"roof space of the TallHouse in the Old town", {-41, 10, 56.5f}},
        {"roof space of a Townhouse", {-20.5f, 7.5f, 26.8f}},
        {"body of a Townhouse", {-20.5f, 3, 26.8f}},
        {"roof space of a Shop", {19, 7.4f, 26.8f}},
        {"dormer of a Shop", {19, 7.3f, 24.6f}},
        {"roof space of a Cottage", {-16.5f, 4.5f, -26.5f}},
        {"spire of the ClockTower", {12.7f, 18, 26.5f}},
        {"top of the ClockTower's spire", {12.7f, 20.5f, 26.5f}},
        {"clock of the ClockTower", {12.7f, 14.5f, 26.5f}},
        {"shaft of the ClockTower", {12.7f, 6, 26.5f}},
        {"roof space of Maple House", {-95.5f, 16.5f, 0}},
        {"body of Maple House", {-95.5f, 8, 0}},
        {"roof of Rose Court", {-70, 17, 24}},
        {"spire of a turret of Rose Court", {-78.6f, 17.5f, 19.6f}},
        {"turret of Rose Court", {-78.6f, 8, 19.6f}},
        {"top storey of Clover Tower", {-70, 19.5f, -24.6f}},
        {"spire of Clover Tower", {-70, 22.5f, -24.6f}},
        {"body of Clover Tower", {-70, 9, -24.6f}},
        {"shaft of the bell tower", {-80, 10, 76}},
        {"spire of the bell tower", {-80, 26, 76}},
        {"dome of Pimlet's house", {-47, 6, 83}},
        {"masonry of the viaduct by the beach", {20.897f, 2, -94.928f}},
        {"pier of the viaduct", {18.45f, 1, -96}},
        {"pier of the viaduct to the west", {-41.55f, 3, -96}},
    };
    Town town;
    const Player ann = town.PlayOffline();
    for (const auto& [space, at] : spaces) {
        SCOPED_TRACE(space);
        ann.Do("teleport {} {} {}", at.x, at.y, at.z);
        ann.Wait(1.5);
        // Halfway up a body of 1.80 m, so that the probe is in the middle of her and not in the
        // floor under her feet.
        const Vec3 middle = ann.PimletAt() + UP * 0.9f;
        EXPECT_EQ(ann.Ask("solid-at {} {} {}", middle.x, middle.y, middle.z), "no");
        EXPECT_NE(ann.Ask("open-ways {} {} {}", middle.x, middle.y, middle.z), "none");
        // These prefixes pick one row each, so renaming a space in the table silently drops its
        // photograph.
        if (std::string_view(space).starts_with("spire of the Clock")) ann.Photograph("out_of_the_clock_tower");
        if (std::string_view(space).starts_with("roof space of the TallHouse north"))
            ann.Photograph("on_the_tall_house");
    }
}

// Where she fits only crouched, she is put down crouched, in sight of the camera, and stands once she walks out.
TEST(World, ATeleportUnderALowCeilingPutsHerDownCrouched) {
    Town town;
    const Player ann = town.PlayOffline();
    // Centred at 99.5 and 1 m thick, so the floor's top is at 100, where she is put; it reaches 20
    // m each way.
    ann.Do("build {}", Quoted("{at: [0, 99.5, 0], collider: {box: [40, 1, 40]}}"));
    for (const float ceiling : {1.5f, 1.65f, 1.79f, 2.0f}) {
        SCOPED_TRACE(fmt::format("a ceiling {} m high", ceiling));
        const std::string name = fmt::format("Ceiling at {:.0f} cm", ceiling * 100);
        // The slab is 0.3 m thick, so its centre is 0.15 m above its underside: a ceiling of 1.5 m
        // gives a centre at 101.65 and an underside at 101.5, which is 1.5 m over the floor.
        ann.Do("build {}", Quoted(fmt::format("{{name: {}, at: [0, {}, 0], collider: {{box: [6, 0.3, 6]}}}}", name,
                                              100 + ceiling + 0.15f)));
        ann.Do("teleport 0 100 0 0");
        ann.Wait(0.5);
        EXPECT_THAT(ann.Ask("stance"), testing::StartsWith(ceiling < 1.8f ? "Walking 1.30" : "Walking 1.80"));
        EXPECT_THAT(ann.Do("look-of"), testing::Contains("name: Ann")) << "the camera has room to show her";
        ann.Photograph(fmt::format("under_a_ceiling_{}", ceiling));
        ann.Hold("W", 1.5);
        EXPECT_THAT(ann.Ask("stance"), testing::StartsWith("Walking 1.80")) << "standing again out in the open";
        // The ceilings are all built over the same spot, so one left behind would hang lower than
        // the next and spoil its case.
        ann.Do("deactivate {}", name);
    }
}

TEST(World, TheGateHoldsBackSilverAndOpensAtGold) {
    Town town;
    const Player ann = town.PlayOffline();
    ann.Do("add-points 150");
    ann.Do("teleport -72.5 0 40");
    ann.Do("down W");
    ann.WaitFor("Gold rank and up");
    // W has been down all along, so these are four tries at jumping over the gate.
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
    // The term 15 * 15 / 48 has the form v² / 2g, the rise of a throw, and comes to 4.69; with 0.4
    // to start from, the peak should be 5.09, and 4.84 to 5.34 passes.
    EXPECT_NEAR(PeakDuring(ann, 1.2), 0.4 + 15 * 15 / 48.0, 0.25) << "a trampoline";

    ann.Do("teleport 53 0 -40.3 -90");
    ann.Hold("W", 0.4);
    EXPECT_GT(PeakDuring(ann, 1.2), 0.5);
    // She set off from 53 towards smaller x, so an end beyond 54 is not her own walking.
    EXPECT_GT(ann.PimletAt().x, 54) << "a bumper throws back";

    for (const auto& [x, height] : {std::pair(44.2, 5.15), std::pair(49.0, 1.4)}) {
        ann.Do("teleport {} 0 -70.4", x);
        ann.Do("step 2");
        ann.Press("Space");
        EXPECT_NEAR(PeakDuring(ann, 3), height, 0.1) << "on the moon floor, then off it";
    }

    ann.Do("teleport 51 0 -75 -48");
    // No key is held, so the lift has to come from the fan; W then carries her sideways onto the
    // garden.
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
    // The 3 s inside, 1 s outside while it still plays, and 2 s inside make 6.
    EXPECT_NEAR(std::stod(stay(true, 2)), 6, 0.3);
    EXPECT_EQ(stay(false, 10), "silent");
    // The ten seconds outside added only about two: 6 + 2 + 1 = 9. The tune plays on for a while
    // after she leaves, then stops and keeps its place.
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
    // D is down for 1.5 s but there is only one jump, so a hero who also walked on the ground
    // would be well past 2.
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
