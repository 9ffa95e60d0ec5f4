/*
 * Builds small physics scenes and checks which dance spots are found around a centre, and in what
 * order.
 */
#include "chat/bots/dance_spots.h"

#include <gmock/gmock.h>

#include "engine/physics/install.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using namespace testing;

auto IsAt(float x, float z) {
    return Truly([=](Vec3 spot) { return glm::distance(spot, Vec3(x, 0, z)) < 0.01f; });
}

TEST(DanceSpots, FillRingsFromTheInsideAndKeepClearOfWallsAndEdges) {
    TestEngine engine({InstallPhysics});
    // The floor's top is at y = 0 and its edges at 4.5, so spots 2 apart fit out to 4: 5 * 5
    // without the centre makes 24.
    engine.Build("[{name: Floor, at: [0, -0.5, 0], collider: {box: [9, 1, 9]}}]");

    const std::vector<Vec3> ten = BuildDanceSpots({0, 0.3f, 0}, FromYaw(90), 10);
    ASSERT_THAT(ten, SizeIs(10));
    EXPECT_THAT(ten[0], IsAt(-2, 2));
    // The inner ring has 8 places, so the ninth and tenth open the outer one.
    EXPECT_THAT(std::span(ten).last(2), ElementsAre(IsAt(-4, 4), IsAt(4, -4)));
    EXPECT_THAT(BuildDanceSpots({}, {}, 100), SizeIs(24));

    engine.Build(
        "[{name: Wall, at: [1, 1, 0], layer: InvisibleWalls, collider: {box: [0.2, 2, 20]}},"
        " {name: Post, at: [-4.3, 1, 0], collider: {box: [0.2, 2, 0.2]}}]");
    // The wall cuts off the ten spots at x = 2 and x = 4, and the post takes (-4, 0): 24 - 10 - 1
    // = 13.
    EXPECT_THAT(BuildDanceSpots({}, {}, 100), AllOf(SizeIs(13), Not(Contains(IsAt(-4, 0)))));
}

} // namespace
} // namespace pimlet
