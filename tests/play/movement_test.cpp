#include <gmock/gmock.h>

#include <limits>

#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using testing::EndsWith;
using testing::StartsWith;

// A bare floor high above the town, with the avatar on it facing north.
constexpr Vec3 YARD{0, 100, 0};

void BuildYard(const Player& player) {
    player.Do("build {}", Quoted("{at: [0, 99.5, 0], collider: {box: [200, 1, 200]}}"));
    player.Do("teleport 0 100 0");
}

float SpeedOf(const Player& player) {
    player.Wait(0.5);
    const Vec3 before = player.PimletAt();
    player.Wait(1);
    return glm::distance(player.PimletAt(), before);
}

float CameraDistance(const Player& player) {
    return glm::distance(player.Where("OwnerCamera"), player.PimletAt() + UP * 1.95f);
}

// How deep the camera's sight of her, from her middle up to her head, goes into an ellipsoid of leaves: below 1 they
// hide her.
float SightIntoLeaves(const Player& player, Vec3 centre, Vec3 radii) {
    const Vec3 feet = player.PimletAt(), camera = player.Where("OwnerCamera");
    float nearest = std::numeric_limits<float>::max();
    for (float height : {0.6f, 1.2f, 1.95f}) {
        for (int sample = 0; sample <= 40; ++sample) {
            const Vec3 point = glm::mix(feet + UP * height, camera, sample / 40.0f);
            nearest = std::min(nearest, glm::length((point - centre) / radii));
        }
    }
    return nearest;
}

TEST(Movement, KeysAndSticksSetThePaceAndMenusHoldTheirPressesBack) {
    Town town;
    const Player ann = town.PlayOffline();
    BuildYard(ann);
    // Beside held keys a stick that drifts leaves them their own pace, and one pushed all the way sprints.
    const struct {
        float x, y;
        const char* keys;
        float speed;
    } paces[] = {{0, 0.08f, "", 0},  {0, 0.75f, "", 5},        {0, 1, "", 8},
                 {0.12f, 0, "W", 5}, {0.12f, 0, "W+Shift", 8}, {0, 1, "W", 8}};
    for (const auto& [x, y, keys, speed] : paces) {
        ann.Do("stick left {} {}", x, y);
        if (*keys) ann.Do("down {}", keys);
        EXPECT_NEAR(SpeedOf(ann), speed, 0.5) << fmt::format("stick {} {}, keys {}", x, y, keys);
        if (*keys) ann.Do("up {}", keys);
    }
    ann.Do("stick left 0 0");

    ann.Do("teleport 0 100 0");
    ann.Do("orbit 90");
    ann.Do("down W");
    ann.Do("down D");
    EXPECT_NEAR(SpeedOf(ann), 5, 0.05) << "no faster on the diagonal";
    EXPECT_NEAR(YawOf(ann.PimletAt() - YARD), 135, 1) << "relative to the camera";
    ann.Do("up D");

    ann.Press("Escape");
    ann.Do("wait-page PAUSE");
    ann.Do("down Space");
    EXPECT_EQ(SpeedOf(ann), 0);
    ann.Do("up W");
    ann.Press("Escape");
    ann.Do("wait-page HUD");
    ann.Wait(0.3);
    EXPECT_THAT(ann.Ask("stance"), StartsWith("Walking")) << "the held button does not jump";
    ann.Do("up Space");
    ann.Do("step");
    ann.Press("Space");
    ann.Wait(0.1);
    EXPECT_THAT(ann.Ask("stance"), StartsWith("Falling"));
}

// A tablet may have a keyboard: its keys walk, sprint and jump as on a desktop, beside the touch controls.
TEST(Movement, KeysMoveHerOnEveryPlatform) {
    for (const char* platform : {"desktop", "mobile"}) {
        SCOPED_TRACE(platform);
        Town town;
        const Player ann = town.PlayOffline("Ann", {"--platform", platform});
        BuildYard(ann);
        for (const auto& [keys, speed] : {std::pair{"W", 5.0f}, std::pair{"W+Shift", 8.0f}}) {
            ann.Do("down {}", keys);
            EXPECT_NEAR(SpeedOf(ann), speed, 0.5) << keys;
            ann.Do("up {}", keys);
        }
        ann.Press("Space");
        ann.Wait(0.1);
        EXPECT_THAT(ann.Ask("stance"), StartsWith("Falling"));
    }
}

float CameraYaw(const Player& player) {
    return YawOf(player.PimletAt() - player.Where("OwnerCamera"));
}

// The mouse was used last, yet the stick is read as a stick.
TEST(Movement, ASmallTiltAfterTheMouseWalksSlowlyAndTurnsAlikeAtAnyFrameRate) {
    Town town;
    const Player ann = town.PlayOffline();
    BuildYard(ann);
    ann.Do("look 30 0");
    ann.Do("stick left 0 0.25");
    EXPECT_NEAR(SpeedOf(ann), 5 * (0.25 - 0.1) / (0.75 - 0.1), 0.3);
    ann.Do("stick left 0 0");

    std::vector<float> turns;
    for (const int rate : {30, 144}) {
        ann.Do("fps {}", rate);
        ann.Do("look 30 0");
        ann.Wait(0.5);
        const float before = CameraYaw(ann);
        ann.Do("stick right 0.2 0");
        ann.Wait(1);
        ann.Do("stick right 0 0");
        turns.push_back(std::remainder(CameraYaw(ann) - before, 360.0f));
    }
    EXPECT_GT(turns[0], 5);
    EXPECT_NEAR(turns[0], turns[1], 1);
}

TEST(Movement, EmotesWaitForTheGroundAndSittingNeedsRoomToEnd) {
    Town town;
    const Player ann = town.PlayOffline();
    BuildYard(ann);
    ann.Say("123");
    EXPECT_EQ(ann.Ask("stance"), "Walking 1.80") << "typed digits are no emotes";

    ann.Press("Space");
    ann.Press("4");
    ann.Wait(0.2);
    EXPECT_EQ(ann.Ask("stance"), "Falling 1.80");
    ann.Do("down W");
    ann.Wait(0.7);
    EXPECT_EQ(ann.Ask("stance"), "Emote 1.80") << "a backflip cannot be walked out of";
    ann.Do("up W");
    ann.Wait(3);

    ann.Press("Pad Right");
    ann.Wait(0.3);
    EXPECT_EQ(ann.Ask("stance"), "Emote 1.00");
    ann.Do("build {}", Quoted("{name: Ceiling, at: [0, 101.9, 0], collider: {box: [20, 1, 20]}}"));
    ann.Hold("W", 0.2);
    EXPECT_EQ(ann.Ask("stance"), "Walking 1.30");
    ann.Do("deactivate Ceiling");
    ann.Wait(0.5);
    EXPECT_EQ(ann.Ask("stance"), "Walking 1.80");
    ann.Press("R");
    ann.Wait(0.2);
    EXPECT_EQ(ann.Ask("stance"), "Emote 1.00");
}

TEST(Movement, AWedgedAvatarGetsOneJump) {
    Town town;
    const Player ann = town.PlayOffline();
    for (int side : {-1, 1}) {
        ann.Do("build {}",
               Quoted(fmt::format("{{at: [0, 100, 0], turn: [0, 0, {}], collider: {{box: [0.1, 9, 9]}}}}", side * 20)));
    }
    ann.Do("teleport 0 101.2 0");
    ann.Wait(0.5);
    const float wedgedAt = ann.PimletAt().y;
    const auto jumpRises = [&] {
        ann.Press("Space");
        ann.Wait(0.25);
        return ann.PimletAt().y > wedgedAt + 1;
    };
    EXPECT_FALSE(jumpRises());
    ann.Wait(0.6);
    EXPECT_TRUE(ann.HasLogged("rescue jump granted"));
    EXPECT_TRUE(jumpRises());
    ann.Wait(0.6);
    EXPECT_FALSE(jumpRises());
}

// The railway's stairs rise 0.3 m a step towards the south, from z = -83.3 to -91.3, 2.6 m wide about x = 99.6.
TEST(Movement, ATeleportIntoAStepLeavesHerOnTheNearestClearSpot) {
    Town town;
    const Player ann = town.PlayOffline();
    // Her middle inside the step whose tread is at 2.7 m: she stands on it, and walks down to the street.
    ann.Do("teleport 99.6 1 -87.3");
    ann.Wait(1);
    EXPECT_NEAR(ann.PimletAt().y, 2.7, 0.01);
    ann.Photograph("teleported_into_a_step");
    ann.Hold("W", 1.5);
    EXPECT_NEAR(ann.PimletAt().y, 0, 0.01);
    EXPECT_GT(ann.PimletAt().z, -82.5);

    // Her feet deep in the step whose tread is at 1.8 m, her middle above it: she stands on the stair as well.
    ann.Do("teleport 99.6 1 -86");
    ann.Wait(1);
    EXPECT_GT(ann.PimletAt().y, 1.8 - 0.01);
    ann.Hold("W", 1.5);
    EXPECT_NEAR(ann.PimletAt().y, 0, 0.01);
    EXPECT_GT(ann.PimletAt().z, -82.5);

    // Deep in the top of the stairs, the nearest clear spot is beside them on the street, nearer than the tread 3.3 m
    // above: not inside the tunnel's forecourt behind them, nor at the foot of the hill. She walks off.
    for (float x : {99.6f, 100.7f}) {
        SCOPED_TRACE(fmt::format("set down at x {}", x));
        ann.Do("teleport {} 1 -90.5", x);
        ann.Wait(1);
        EXPECT_GT(ann.PimletAt().z, -91.3) << "not inside the forecourt";
        EXPECT_LT(ann.PimletAt().x, 98.3) << "beside the stairs, on the street's side";
        EXPECT_NEAR(ann.PimletAt().y, 0, 0.01);
        EXPECT_NO_THROW(ann.Do("walk-to 96 -80 8"));
        EXPECT_NEAR(ann.PimletAt().y, 0, 0.01);
    }

    // Deep in the grassy bank beside them, the shortest way out leads into the stairs, which push her back: she comes
    // out on the bank's slope instead, 1.6 m up, and walks down it.
    ann.Do("teleport 101.6 0.3 -86");
    ann.Wait(1);
    EXPECT_NEAR(ann.PimletAt().y, 1.65, 0.1) << "on the bank, not inside it";
    EXPECT_NO_THROW(ann.Do("walk-to 104 -80 6"));
    EXPECT_NEAR(ann.PimletAt().y, 0, 0.01);
}

// Each tunnel's hill bulges out to within a step of the stairs' side. Whoever steps off that side near the top lands
// on the bank between them, above the street, and walks down from it, rather than in a slot she cannot climb out of.
TEST(Movement, SteppingOffTheRailwayStairsTowardsTheHillLeavesHerOnABankSheWalksDown) {
    Town town;
    const Player ann = town.PlayOffline();
    for (float side : {1.0f, -1.0f}) {
        for (float z : {-89.0f, -90.0f, -91.0f}) {
            const float x = side * 99.6f, tread = 0.6f * (-83.3f - z);
            SCOPED_TRACE(fmt::format("stepping off at x {}, z {}", x, z));
            ann.Do("teleport {} {} {} {}", x, tread + 0.3f, z, side * 90);
            ann.Hold("W", 1.2);
            EXPECT_GT(std::abs(ann.PimletAt().x), 101.3) << "off the stairs";
            EXPECT_GT(ann.PimletAt().y, 2) << "on the bank, not at the foot of a wall";
            if (side > 0 && z == -89.0f) ann.Photograph("off_the_railway_stairs");
            EXPECT_NO_THROW(ann.Do("walk-to {} -80 6", side * 104));
            EXPECT_NEAR(ann.PimletAt().y, 0, 0.01);
        }
    }
}

TEST(OwnCamera, OrbitsZoomsPullsInAndLooksThroughTheEyes) {
    Town town;
    const Player ann = town.PlayOffline();
    BuildYard(ann);
    ann.Wait(2);
    EXPECT_NEAR(CameraDistance(ann), 6, 0.02);
    ann.Do("look 750 0");
    EXPECT_NEAR(YawOf(YARD - ann.Where("OwnerCamera")), 90, 0.5);
    ann.Do("wheel 2");
    EXPECT_NEAR(CameraDistance(ann), 4.5, 0.02);

    ann.Do("build {}", Quoted("{name: Wall, at: [-2.5, 100, 0], collider: {box: [1, 20, 20]}}"));
    ann.Do("step");
    EXPECT_NEAR(ann.Where("OwnerCamera").x, -1.8, 0.01) << "in at once, a probe's radius before the wall";
    ann.Do("deactivate Wall");
    ann.Wait(0.1);
    EXPECT_LT(CameraDistance(ann), 3) << "but out gently";
    ann.Wait(1.5);

    ann.Press("V");
    ann.Do("wheel -3");
    EXPECT_LT(glm::distance(ann.Where("OwnerCamera"), YARD + UP * 1.55f), 0.01f);
    EXPECT_THAT(ann.Do("texts world"), testing::Not(testing::Contains("Ann")));
    ann.Press("V");
    EXPECT_NEAR(CameraDistance(ann), 4.5, 0.02);
    EXPECT_THAT(ann.Do("texts world"), testing::Contains("Ann"));

    ann.Press("Escape");
    ann.Do("wait-page PAUSE");
    const Vec3 before = ann.Where("OwnerCamera");
    ann.Do("look 300 100");
    EXPECT_EQ(ann.Where("OwnerCamera"), before) << "a menu has the mouse";
}

// Her body gives way to the view, and her name with it.
TEST(OwnCamera, ABodyInTheWayHidesAndTakesItsNameAlong) {
    Town town;
    const Player ann = town.PlayOffline();
    BuildYard(ann);
    ann.Wait(1);
    EXPECT_THAT(ann.Do("texts world"), testing::Contains("Ann"));

    ann.Do("orbit 0 -80");
    ann.Wait(1);
    EXPECT_LT(ann.Where("OwnerCamera").y, YARD.y + 0.5f) << "as low as it goes";
    EXPECT_THAT(ann.Do("texts world"), testing::Not(testing::Contains("Ann"))) << "looking up past her";
    ann.Do("orbit 0 10");
    ann.Wait(1);
    EXPECT_THAT(ann.Do("texts world"), testing::Contains("Ann"));

    ann.Do("build {}", Quoted("{at: [0, 100, -0.75], collider: {box: [6, 6, 0.4]}}"));
    ann.Wait(0.5);
    EXPECT_THAT(ann.Do("texts world"), testing::Not(testing::Contains("Ann"))) << "her back to a wall";
}

// Posts and trunks are not walls to it, but it never ends up inside one.
TEST(OwnCamera, LooksPastAPostButStopsShortOfStandingInIt) {
    Town town;
    const Player ann = town.PlayOffline();
    BuildYard(ann);
    ann.Wait(1);
    const float behind = ann.Where("OwnerCamera").z;
    const auto post = [&](float z) {
        ann.Do("build {}",
               Quoted(fmt::format("{{layer: InvisibleWalls, at: [0, 100, {}], parts: [{{cylinder: [0.5, 12]}}],"
                                  " collider: parts}}",
                                  z)));
        ann.Wait(0.5);
    };
    post(behind + 2);
    EXPECT_NEAR(ann.Where("OwnerCamera").z, behind, 0.01) << "past one that is in the way";
    post(behind);
    EXPECT_GT(ann.Where("OwnerCamera").z, behind + 0.5f + 0.19f) << "before one that it would stand in";

    // A tree's crown is no wall either, nor anything to stand on, but looking down past one shows no leaves from
    // within.
    ann.Do("teleport -67.5 0 -32.5 0");
    ann.Do("orbit 0 35");
    ann.Wait(1);
    const Vec3 crownCentre{-67.5f, 5.88f, -38.5f}, crownRadii{2.28f, 1.98f, 2.28f};
    const Vec3 inCrown = (ann.Where("OwnerCamera") - crownCentre) / crownRadii;
    EXPECT_GT(glm::length(inCrown), 1) << "outside the park tree's crown";

    // Under the crown, looking down, the leaves would hide her as a wall does: the camera comes in below them.
    ann.Do("teleport -67.5 0 -37 0");
    ann.Do("orbit 0 50");
    ann.Wait(1);
    EXPECT_GT(SightIntoLeaves(ann, crownCentre, crownRadii), 1) << "no leaves between her and the camera";
    EXPECT_GT(CameraDistance(ann), 1) << "nor the camera in her head";
}

// Bushes and palm fronds are triggers like the crowns: walked through, but never looked at from within.
TEST(OwnCamera, StaysOutOfBushesAndPalmFrondsThatSheWalksThrough) {
    Town town;
    const Player ann = town.PlayOffline();
    BuildYard(ann);
    ann.Do("orbit 0 -40");
    ann.Wait(1);
    const Vec3 low = ann.Where("OwnerCamera");
    ann.Do("build {}", Quoted("{use: Bush, at: [0, 100, -2.3]}"));
    ann.Wait(0.5);
    const Vec3 bushCentre{0, 100.45f, -2.3f}, bushRadii{0.85f, 0.7f, 0.85f};
    ASSERT_LT(glm::length((low - bushCentre) / bushRadii), 1) << "where it stood, the bush's leaves are now";
    EXPECT_GT(glm::length((ann.Where("OwnerCamera") - bushCentre) / bushRadii), 1) << "looking up beside a bush";

    ann.Do("teleport 0 100 -4.5");
    ann.Do("run-to at 0 100 0");
    EXPECT_LT(glm::distance(ann.PimletAt(), YARD), 0.5f) << "through the bush";

    ann.Do("teleport 0 100 0");
    ann.Do("orbit 0 35");
    ann.Wait(1);
    const float open = CameraDistance(ann);
    ann.Do("build {}", Quoted("{use: Palm, at: [-1.2, 99.45, -6.4]}")); // a frond where the camera is
    ann.Wait(0.5);
    EXPECT_LT(CameraDistance(ann), open - 1) << "looking down past a palm";
}

// The leafy tufts along the top of the tutorial's low gate are no wall to walk into, but they hide her as one would.
TEST(OwnCamera, ComesInFrontOfTheLeavesOnTheTutorialsLowGate) {
    Town town;
    const Player ann = town.Launch("Ann");
    ann.Do("keep-tutorial");
    ann.Do("join Ann");
    ann.Do("teleport -261 1.2 -10.8 90");
    ann.Do("orbit 220 15"); // looking back over the gate
    ann.Wait(1);
    for (float along : {2.4f, 3.95f})
        EXPECT_GT(SightIntoLeaves(ann, {-257.5f, 3.75f, -10 + along}, {0.9f, 0.6f, 1.1f}), 1) << along;
    EXPECT_GT(CameraDistance(ann), 2) << "and stays clear of her";
}

TEST(OwnCamera, StaysAboveTheSeaWhileTheAvatarSinks) {
    Town town;
    const Player ann = town.PlayOffline();
    ann.Do("teleport 0 0 -175 180");
    float lowest = 100;
    for (int frame = 0; frame < 20; ++frame) {
        ann.Do("step");
        lowest = std::min(lowest, ann.Where("OwnerCamera").y);
    }
    EXPECT_LT(ann.PimletAt().y, -3) << "beyond the shelf";
    EXPECT_GT(lowest, -0.9f);
}

TEST(Riding, ARiderStaysOnItsCarrierForEverybodyAndFourMakeATower) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob"), cat = town.Join("Cat");
    const auto climbOn = [&](const Player& rider, const Player& carrier) {
        const Vec3 top = carrier.PimletAt() + UP * 2.0f;
        rider.Do("teleport {} {} {}", top.x, top.y, top.z);
        town.Wait(1);
    };
    ann.Do("teleport -9 0 -13 90");
    cat.Do("teleport 0 0 -20");
    town.Wait(1);
    bob.Do("teleport -9 0 -13");
    EXPECT_NEAR(glm::distance(bob.PimletAt(), ann.PimletAt()), 0.8, 0.02) << "a taken spot gives way to one beside it";
    const auto annsNameHeight = [&](const Player& watcher) {
        return Player::ReadPoint(watcher.Ask("name-at Ann")).y - watcher.PimletAt("Ann").y;
    };
    const float annsOwnLine = annsNameHeight(bob);
    climbOn(bob, ann);
    EXPECT_THAT(cat.Ask("stance Bob"), EndsWith("on Ann"));
    for (const Player& watcher : {ann, cat}) {
        const float above =
            Player::ReadPoint(watcher.Ask("name-at Ann")).y - Player::ReadPoint(watcher.Ask("name-at Bob")).y;
        EXPECT_NEAR(above, 0.32f, 0.05f) << "a carrier's name is a line above its rider's, not inside the rider";
    }
    cat.Photograph("carrier_name");
    bob.Do("orbit 0 -80");
    town.Wait(1);
    ASSERT_THAT(bob.Do("texts world"), testing::Not(testing::Contains("Bob"))) << "looking up past himself";
    EXPECT_NEAR(annsNameHeight(bob), annsOwnLine, 0.02f) << "no line kept free for a name that is hidden";
    EXPECT_NEAR(annsNameHeight(cat), annsOwnLine + 1.8f + 0.32f, 0.05f) << "where his name shows";
    bob.Photograph("carrier_name_rider_looking_up");
    bob.Do("orbit 0 10");

    const auto expectGlued = [&](int frames, float lowest, float highest) {
        for (int frame = 0; frame < frames && !testing::Test::HasFailure(); ++frame) {
            cat.Do("step");
            for (const Player& watcher : {ann, cat}) {
                const Vec3 offset = watcher.PimletAt("Bob") - watcher.PimletAt("Ann");
                EXPECT_LT(glm::length(Horizontal(offset)), 0.02f) << "frame " << frame;
                EXPECT_THAT(offset.y, testing::AllOf(testing::Gt(lowest - 0.02f), testing::Lt(highest + 0.02f)));
            }
        }
    };
    ann.Do("down W");
    expectGlued(40, 1.8f, 1.8f);
    ann.Do("down Ctrl");
    expectGlued(20, 1.3f, 1.8f);
    expectGlued(10, 1.3f, 1.3f);
    ann.Do("up Ctrl");
    ann.Do("up W");
    expectGlued(20, 1.3f, 1.8f);
    ann.Press("Space");
    expectGlued(40, 1.8f, 1.8f);
    EXPECT_GT(bob.PimletAt().x, -1);
    EXPECT_EQ(bob.Ask("stance"), "Walking 1.80 on Ann");

    const Player dan = town.Join("Dan");
    climbOn(cat, bob);
    climbOn(dan, cat);
    for (const Player& player : {ann, bob, cat, dan}) player.WaitFor("Pimlet Tower");
    ann.Photograph("tower");
}

TEST(Riding, TheBalloonTakesARiderToTheCloudsInEverybodysSight) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob");
    town.WaitUntil(
        "the balloon to land", [&] { return ann.Where("Balloon").y == 0; }, 30);
    ann.Do("teleport 47 0 -40.9 180");
    ann.Hold("W", 0.6);
    town.Wait(0.5);
    const Vec3 seat = ann.PimletAt() - ann.Where("Balloon");
    EXPECT_NEAR(seat.y, 0.25, 0.01);
    town.WaitUntil(
        "the balloon to arrive",
        [&] {
            EXPECT_LT(glm::distance(bob.PimletAt("Ann") - bob.Where("Balloon"), seat), 0.02f);
            return ann.Where("Balloon").y > 13.99f || testing::Test::HasFailure();
        },
        30);
    ann.Hold("W", 1);
    town.Wait(6);
    EXPECT_NEAR(bob.PimletAt("Ann").y, 14.25, 0.02);
}

} // namespace
} // namespace pimlet::play
