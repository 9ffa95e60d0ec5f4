// Walks the town with real input, as a player without the double jump would.
#include <gtest/gtest.h>

#include "play/fixture/route.h"
#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

// A leap is a jump with a run-up of one step.
enum Gait { WALK, JUMP, LEAP };

struct Waypoint {
    float x = 0;
    float z = 0;
    Gait gait = WALK;
};

using Route = std::vector<Waypoint>;

Vec3 PlaceOf(const Player& player) {
    return Player::ReadPoint(player.Ask("pimlet"));
}

// Takes the waypoints in order, each from wherever the last one left her. Nothing here looks at
// her height, so a test that depends on it has to check it itself.
void Follow(const Player& player, const Route& route) {
    for (const auto& [x, z, gait] : route) {
        if (gait == LEAP) {
            // The run-up ends 0.8 m along the level line to the target. From (120, -10) to (122.8,
            // -8.8) the way is 3.05 m long, so the edge is at about (120.74, -9.68). It is worked
            // out from where she really stands, as she may have landed off the last waypoint.
            const Vec3 here = PlaceOf(player), edge = here + Normalized(Horizontal(Vec3{x, 0, z} - here)) * 0.8f;
            player.Do("walk-to {} {}", edge.x, edge.z);
        }
        // Space goes down before the walk so that she takes off from here, and stays down until
        // she has had her frames in the air.
        if (gait != WALK) player.Do("down Space");
        player.Do("walk-to {} {} 40", x, z);
        if (gait == WALK) continue;
        // Keep steering in the air, or the speed carries one past a narrow post.
        for (int frame = 0; frame < 18; ++frame) player.Do("walk-to {} {}", x, z);
        player.Do("up Space");
        // A frame with the key up, so that a jump straight after this one finds a fresh press.
        player.Do("step");
    }
}

// The route is taken by value, so the caller's copy keeps its order. Each waypoint keeps its own
// gait when reversed: a JUMP would then be made towards that same point from the other side, not
// back over the gap it was meant for.
void Retrace(const Player& player, Route route) {
    std::ranges::reverse(route);
    Follow(player, route);
}

// Goes there, waits for the achievement's toast, and comes back the same way.
void Visit(const Player& player, const Route& route, std::string_view achievement) {
    // The way back ends at the first waypoint, so a route should start where the previous one
    // ended; the next Follow then sets off from a known place.
    Follow(player, route);
    player.WaitFor(achievement, 15);
    Retrace(player, route);
}

Route BellTowerStair() {
    Route steps;
    // Every second step of 15 degrees gives 33 points, 30 degrees apart, from yaw 150 to 150 + 64
    // * 15 = 1110, which is two and two thirds turns. The straight walks between them cut inside
    // the 4.1 m circle by at most 4.1 * (1 - cos 15°) = 0.14 m.
    for (int step = 0; step < 66; step += 2) {
        const Vec3 at = Vec3{-80, 0, 76} + FromYaw(150.0f + step * 15) * FORWARD * 4.1f;
        steps.push_back({at.x, at.z});
    }
    return steps;
}

TEST(TownWalk, TheSquaresFountainAndRoofsCanBeClimbed) {
    Town town;
    const Player ann = town.PlayOffline();
    Follow(ann, {{0, -9},
                 {-5, -9.2f},
                 {-9.5f, -4},
                 {-9.5f, 4},
                 {-4, 9.5f},
                 {2.6f, 7.2f},
                 {2, 5, JUMP},
                 {1.55f, 3.9f, JUMP},
                 {0.9f, 2.3f, JUMP}});
    ann.Press("1");
    ann.WaitFor("Aura Farmer");

    Follow(
        ann,
        {{0, 5}, {0, 8, JUMP}, {-4, 9.5f}, {-9.5f, 4}, {-15.5f, -3}, {-16.6f, -17}, {-21.2f, -22}, {-21.15f, -25.6f}});
    Follow(ann, {{-21.15f, -26.75f, JUMP}, {-21.15f, -27.9f, JUMP}, {-21.15f, -29.1f, JUMP}, {-19.6f, -29, JUMP}});
    Follow(ann, {{-18, -26.3f}, {-12, -26.2f}, {-9.5f, -25}, {-7.6f, -23.6f}, {3, -23.6f}});
    ann.WaitFor("Walk the Edge");
}

TEST(TownWalk, TheOldTownAndTheNorth) {
    Town town;
    const Player ann = town.PlayOffline();
    Follow(ann, {{-4, -9.5f}, {-10, -2}, {-41, 0}, {-33, 0}, {-33, 37}, {-43.55f, 38}, {-43.55f, 42.6f}});
    Follow(ann, {{-43.55f, 43.75f, JUMP}, {-43.55f, 44.9f, JUMP}, {-43.55f, 46.1f, JUMP}, {-45.2f, 46, JUMP}});
    Follow(ann, {{-47, 43.4f}, {-51, 43.4f}, {-53, 43.5f, JUMP}, {-56.5f, 43.5f}});
    ann.WaitFor("Hide and Seek");

    Follow(ann, {{-53, 43.5f}, {-48, 43.3f}, {-48, 38}, {-56, 38}, {-56, 54}, {-57, 63}});
    Visit(ann, {{-57, 63}, {-66, 66}, {-66, 76}}, "Ecclesiastical Visit");
    const Route intoPimletsHouse{{-57, 63}, {-50, 69}, {-47.6f, 75}, {-47, 78}, {-47, 82}};
    Follow(ann, intoPimletsHouse);
    Retrace(ann, intoPimletsHouse);

    Follow(ann, {{-66, 65}, {-76, 66.5f}, {-76.5f, 73.5f}});
    Follow(ann, BellTowerStair());
    Follow(ann, {{-80, 76}});
    ann.WaitFor("Top of the Town");

    Follow(ann,
           {{-80, 69}, {-66, 65}, {-57, 63}, {-56, 54}, {-56, 37}, {-33, 36}, {-33, 33}, {0, 33}, {0, 41}, {0, 33}});
    Follow(ann, {{33, 33}, {33, 106}, {33, 150}});
    ann.WaitFor("Off the Map");
}

TEST(TownWalk, ThePark) {
    Town town;
    const Player ann = town.PlayOffline();
    Follow(ann, {{0, -33}, {-33, -33}, {-33, -58}, {-42, -57}, {-49, -64.5f}});
    Visit(ann,
          {{-49, -64.5f},
           {-49, -68.9f},
           {-56.1f, -68.9f},
           {-56.1f, -83.1f},
           {-49, -83.1f},
           {-49, -80.2f},
           {-44.8f, -80.2f},
           {-44.8f, -71.8f},
           {-49, -71.8f},
           {-49, -76}},
          "A Quiet Place");
    Follow(ann, {{-60, -64}, {-66, -58}, {-70, -53}});
    Visit(ann, {{-70, -53}, {-82, -54}, {-91, -51}, {-96, -51}}, "Not So Secret");
    Follow(ann, {{-66, -52}, {-58, -49}, {-57, -46.5f}, {-57, -40.8f}});
    ann.WaitFor("Very Secret Indeed");
}

TEST(TownWalk, TheHarbourAndTheLongBridge) {
    Town town;
    const Player ann = town.PlayOffline();
    Follow(ann, {{0, -78}});
    const Route upToThePlatform{{0, -78}, {-7, -74.3f}, {-11.3f, -73.4f}, {-11.3f, -88}, {-16, -92}};
    Follow(ann, upToThePlatform);
    // Steering knows only x and z, which would read the same on the ground below; the height tells
    // that she came up.
    EXPECT_NEAR(PlaceOf(ann).y, 6, 0.2);
    Retrace(ann, upToThePlatform);
    Follow(ann, {{12, -82}, {12, -172}});
    Visit(ann, {{12, -172}, {20, -172.5f}}, "Splendid Isolation");
    // Asked before the last stretch, so that the flag seen active afterwards was raised by getting
    // there and was not up from the start.
    EXPECT_EQ(ann.Ask("state Flag on the bridge/Planted flag"), "inactive");
    Follow(ann, {{12, -212}});
    ann.WaitFor("The Long Way Out");
    EXPECT_EQ(ann.Ask("state Flag on the bridge/Planted flag"), "active");

    // The map ends in the south as well: off the end of the pier, and out past the buoys.
    Follow(ann, {{12, -172}, {12, -82}, {0, -78}, {0, -124}, {-8, -130}, {-30, -150}});
    ann.WaitFor("Off the Map");
}

TEST(TownWalk, TheEastTheFairgroundAndTheMoon) {
    Town town;
    const Player ann = town.PlayOffline();
    Follow(ann, {{4, -9.5f}, {10, -2}, {41, 0}, {33, 0}, {33, 33}, {97, 33}, {97, 47}});
    ann.Press("1");
    ann.WaitFor("Missed Me!");

    Follow(ann, {{97, 33}, {107, 33}, {107, -10}, {118, -10}});
    Follow(ann, {{120, -10, JUMP},
                 {122.8f, -8.8f, LEAP},
                 {125.6f, -10, LEAP},
                 {128.4f, -11.2f, LEAP},
                 {131.2f, -10, LEAP},
                 {133.4f, -8, LEAP},
                 {135.4f, -5.8f, LEAP},
                 {138.1f, -5.6f, LEAP},
                 {139.6f, -8, LEAP},
                 {140.4f, -9.4f}});
    ann.WaitFor("Out of Reach?");

    Follow(ann, {{141, -16},
                 {118, -16},
                 {118, -10},
                 {107, -10},
                 {107, -26.5f},
                 {33, -26.5f},
                 {33, -58},
                 {52, -58},
                 {56, -64.5f},
                 {69, -65},
                 {71, -71.5f},
                 {78, -72}});
    ann.Do("walk-to 79.9 -73.9");
    ann.WaitFor("To the Moon", 15);
    EXPECT_GT(PlaceOf(ann).y, 300);

    ann.Wait(3);
    const Vec3 door = Vec3{300, 0, 480} + FromYaw(200) * FORWARD * 2.9f;
    Follow(ann, {{door.x, door.z}});
    town.WaitUntil("the flight home", [&] { return PlaceOf(ann).y < 5; });
}

TEST(TownWalk, NothingGrowsInTheWayOfTheStreets) {
    Town town;
    const Player ann = town.PlayOffline();
    // A walker slides round a trunk, so she must also keep to her line.
    for (const Vec3& outward : {FORWARD, -FORWARD, RIGHT, -RIGHT}) {
        for (const float side : {-1.8f, 0.0f, 1.8f}) {
            const Vec3 across = glm::cross(UP, outward) * side;
            const Vec3 from = outward * 24.0f + across, to = outward * 40.5f + across;
            // The yaw that faces outward: atan2(1, 0) gives 90 degrees for +x and atan2(0, 1)
            // gives 0 for +z.
            ann.Do("teleport {} 0 {} {}", from.x, from.z, glm::degrees(std::atan2(outward.x, outward.z)));
            // The run from 24 to 40.5 is 16.5 m, so 2.2 s are enough only above 7.5 m/s on
            // average.
            ann.Hold("W+Shift", 2.2);
            // The dot product is how far she got past the goal, and the length of the cross
            // product is how far off the line she is, which holds because outward has length 1.
            // Ending 0.5 m beyond and 0.06 m aside passes; a rise in height counts as being off
            // the line too.
            const Vec3 offLine = PlaceOf(ann) - to;
            EXPECT_GT(glm::dot(offLine, outward), 0) << "stopped short of " << to.x << ", " << to.z;
            EXPECT_LT(glm::length(glm::cross(offLine, outward)), 0.1f)
                << "pushed aside before " << to.x << ", " << to.z;
        }
    }
}

TEST(TownWalk, MeetingThirtyThreeNeighboursOnFootMakesASocialButterfly) {
    Town town;
    const Player ann = town.PlayOffline();
    FollowRoute(ann, "neighbours");
    ann.WaitFor("Social Butterfly", 15);
}

// Ten minutes of game time, which the server runs in well under a minute.
TEST(TownWalk, BotsWanderEveryDistrictWithoutFallingThrough) {
    constexpr int SECONDS = 600;
    constexpr float SEA_BED = -1.6f;
    const Vec2 districts[] = {{0, -14}, {-56, 62},  {-42, -62}, {0, -78}, {50, -58},
                              {33, 33}, {-100, 36}, {97, 40},   {0, 110}, {22, -90}};
    Town town;
    const Player server = town.Server();
    for (int bots = 0; Vec2 center : districts) {
        // The command takes the running total, not the number to add: 10 at the first district, 20
        // at the second and 100 at the tenth, which the count below relies on.
        server.Do("set-bots {} at {} 0.5 {}", bots += 10, center.x, center.y);
        town.Wait(0.5);
    }
    std::vector<Vec3> starts;
    for (const std::string& bot : server.Do("list-bots")) starts.push_back(Player::ReadPoint(bot));
    ASSERT_EQ(starts.size(), 100u);
    std::vector<float> farthest(starts.size());
    for (int second = 0; second < SECONDS; ++second) {
        town.Wait(1);
        const Lines bots = server.Do("list-bots");
        // Bots are matched with their starts by their place in the list, so the count must not
        // change on the way.
        ASSERT_EQ(bots.size(), starts.size());
        for (size_t i = 0; i < bots.size(); ++i) {
            const Vec3 at = Player::ReadPoint(bots[i]);
            ASSERT_GT(at.y, SEA_BED - 0.1f) << bots[i];
            // The largest distance ever reached is kept, so a bot that strolls back to its start
            // still counts as having moved.
            farthest[i] = std::max(farthest[i], glm::distance(Horizontal(at), Horizontal(starts[i])));
        }
    }
    // Standing still on the spot where it arrived would prove nothing.
    EXPECT_GT(std::ranges::min(farthest), 5.0f) << "a bot never left where it arrived";
}

} // namespace
} // namespace pimlet::play
