#include "engine/physics/geometry/convex_pair.h"

#include <gmock/gmock.h>

#include <random>

#include "engine/physics/geometry/bullet_math.h"

namespace pimlet {
namespace {

// How far apart two cores are along a direction: the least reach of the first along it less the most of the second.
double ApartAlong(const btVector3& direction, const ConvexCore& first, const ConvexCore& second) {
    return direction.dot(first.Farthest(-direction)) - direction.dot(second.Farthest(direction));
}

// Hulls of a few corners, round hulls of many, tilted boxes, flat boxes, a metre apart or touching, near the origin,
// far out in the town and a thousand times smaller, set at random but the same in every run.
TEST(GeneralSolver, MeasuresGapsThatThePlaneBetweenTheFormsConfirms) {
    std::mt19937 random(5);
    const auto between = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const auto anywhere = [&](float reach) {
        return Vec3{between(-reach, reach), between(-reach, reach), between(-reach, reach)};
    };
    const auto turn = [&] { return glm::angleAxis(between(0, 3), Normalized(anywhere(1) + Vec3(0.01f))); };
    int measured = 0;
    for (int index = 0; index < 20000; ++index) {
        const int kind = index % 6;
        std::vector<Vec3> corners[2];
        for (int i = kind == 5 ? 500 : 1 + int(between(0, 12)); i > 0; --i)
            corners[0].push_back(kind == 5 ? Normalized(anywhere(1)) : anywhere(1));
        for (int i = 1 + int(between(0, 12)); i > 0; --i) corners[1].push_back(anywhere(1));
        Solid hull{.position = anywhere(3), .rotation = turn()}, other{.position = anywhere(3)};
        Solid box = Solid::Box(anywhere(3), {between(0, 1), between(0, 1), between(0, 1)}, turn());
        Solid otherBox = Solid::Box(anywhere(3), {between(0, 1), between(0, 1), between(0, 1)});
        const float scale = kind == 3 ? 1e4f : kind == 4 ? 1e-3f : 1;
        const Vec3 offset = kind == 3 ? Vec3(1e5f, 0, -1e5f) : Vec3(0);
        for (Solid* solid : {&hull, &other, &box, &otherBox}) {
            solid->position = solid->position * scale + offset;
            solid->halfExtents *= scale;
            solid->meshScale *= scale;
        }
        const ConvexCore first = kind % 2 ? ConvexCore(box) : ConvexCore(hull, corners[0]);
        const ConvexCore second = kind == 1 ? ConvexCore(otherBox) : ConvexCore(other, corners[1]);
        const std::optional<ConvexGap> gap = MeasureGap(first, second);
        if (!gap) continue;
        ++measured;
        // Nothing nearer can exist than what the plane across the gap keeps apart.
        ASSERT_NEAR(gap->normal.length(), 1, 1e-9) << index;
        ASSERT_NEAR(gap->distance, ApartAlong(gap->normal, first, second), 1e-9 * scale + (kind == 3 ? 1e-6 : 0))
            << index;
    }
    EXPECT_GT(measured, 15000) << "the cases test something";
}

// Forms with no length, width or area, and the same forms apart by nothing or by a little. Upright, a sweep down meets
// each at its gap.
TEST(GeneralSolver, AnswersFormsWithNothingInside) {
    const std::array<Vec3, 3> inARow{Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(2, 0, 0)};
    const std::array<Vec3, 3> onePoint{Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(1, 0, 0)};
    const std::array<Vec3, 2> twice{Vec3(0.5f, 0, 0), Vec3(0.5f, 0, 0)};
    const std::array<Vec3, 3> ground{Vec3(-2, 0, -2), Vec3(2, 0, -2), Vec3(0, 0, 2)};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        Solid first;
        Solid second;
        std::span<const Vec3> corners; // of the second, if any
        std::optional<double> gap;     // none where the cores meet or nothing can be known
    } cases[] = {
        {"a ball beside three corners in a row", Solid::Sphere({1, 1, 0.5f}, 0.3f), {}, inARow, std::sqrt(1.25) - 0.3},
        {"a character over three corners in one", Solid::UprightCapsule({1, 1, 0}, 0.3f, 1.8f), {}, onePoint, 1},
        {"a point on a point", Solid::Point({0.5f, 0, 0}), {}, twice, {}},
        {"a point just over a point", Solid::Point({0.5f, 1e-5f, 0}), {}, twice, 1e-5f},
        {"a tilted capsule over the ground", Solid::Capsule({0, 0.5f, 0}, {1, 1.5f, 0}, 0.2f), {}, ground, 0.3},
        {"far out in the town", Solid::UprightCapsule({1e6f, 0.5f, 1e6f}, 0.3f, 1.8f),
         Solid{.position = {1e6f, 0, 1e6f}}, ground, 0.5},
        {"two boxes of no size in one place", Solid::Box({}, Vec3(0)), Solid::Box({}, Vec3(0)), {}, {}},
        {"two boxes of no size apart", Solid::Box({0, 1, 0}, Vec3(0)), Solid::Box({}, Vec3(0)), {}, 1},
        {"a flat box over another", Solid::Box({0, 1, 0}, {1, 0, 1}), Solid::Box({0.3f, 0, 0}, {1, 0, 1}), {}, 1},
        {"a pose that is not a number", Solid::Box({0, nan, 0}, Vec3(1)), Solid::Box({3, 0, 0}, Vec3(1)), {}, {}},
    };
    for (const auto& c : cases) {
        const ConvexCore first(c.first),
            second = c.corners.empty() ? ConvexCore(c.second) : ConvexCore(c.second, c.corners);
        const std::optional<ConvexGap> gap = MeasureGap(first, second);
        const std::optional<SurfaceHit> hit = SweepConvex(first, {0, -1, 0}, 5, second);
        if (!c.gap) {
            EXPECT_TRUE(!gap || !std::isfinite(gap->distance)) << c.name;
            continue;
        }
        ASSERT_TRUE(gap) << c.name;
        EXPECT_NEAR(gap->distance, *c.gap, 1e-6) << c.name;
        if (gap->normal.y() < 0.999) continue;
        ASSERT_TRUE(hit) << c.name;
        EXPECT_NEAR(hit->distance, *c.gap, 1e-5) << c.name;
    }
}

} // namespace
} // namespace pimlet
