#include <gmock/gmock.h>

#include <array>
#include <random>

#include "engine/physics/geometry/bullet_math.h"
#include "engine/physics/geometry/convex_pair.h"

namespace pimlet {
namespace {

// One triangle of a mesh, as a sweep meets it; the same corners with one given twice make a hull that only the general
// solver measures.
struct Triangle {
    Solid pose;
    std::array<Vec3, 3> corners;
    std::array<Vec3, 4> asHull() const { return {corners[0], corners[1], corners[2], corners[0]}; }
};

struct Case {
    Solid moving;
    Triangle triangle;
    Vec3 direction;
    float distance;
};

// Characters, balls and tilted capsules near ground, slopes and walls, set at random but the same in every run.
std::vector<Case> Cases() {
    std::mt19937 random(31);
    const auto between = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    // In braces, so that every compiler draws the numbers in the same order.
    const auto anywhere = [&](float reach) {
        return Vec3{between(-reach, reach), between(-reach, reach), between(-reach, reach)};
    };
    std::vector<Case> cases;
    for (int index = 0; index < 3000; ++index) {
        const Vec3 at = anywhere(2);
        const float radius = index % 4 == 0 ? between(0.1f, 0.5f) : between(0.2f, 0.5f);
        Solid moving = index % 4 == 0 ? Solid::Sphere(at, radius) : Solid::UprightCapsule(at, radius, between(1, 2));
        if (index % 9 == 0) {
            const float angle = between(0, 3);
            moving.rotation = glm::angleAxis(angle, Normalized(anywhere(1) + Vec3(0.01f)));
        }
        Triangle triangle{{.position = anywhere(0.5f), .meshScale = {between(0.5f, 2), 1, between(0.5f, 2)}},
                          {anywhere(1.5f), anywhere(1.5f), anywhere(1.5f)}};
        if (index % 3 == 0) triangle.corners = {Vec3(-2, 0, -2), Vec3(2, 0, -2), Vec3(0, between(-1, 1), 2)};
        Vec3 towards = Normalized(triangle.pose.position - moving.position + anywhere(0.7f));
        if (index % 5 == 0) towards = -UP;
        cases.push_back({moving, triangle, towards, between(0, 4)});
    }
    return cases;
}

// At the start of each way, halfway and at its end, where the forms come close and often overlap.
TEST(LineAndTriangle, MeasuresTheGapAsTheGeneralSolverDoes) {
    int measured = 0;
    for (const Case& c : Cases()) {
        const std::array hull = c.triangle.asHull();
        for (const float share : {0.0f, 0.5f, 1.0f}) {
            Solid moving = c.moving;
            moving.position += c.direction * c.distance * share;
            const std::optional<ConvexGap> exact =
                MeasureGap(ConvexCore(moving), ConvexCore(c.triangle.pose, c.triangle.corners));
            const std::optional<ConvexGap> general = MeasureGap(ConvexCore(moving), ConvexCore(c.triangle.pose, hull));
            if (exact && general && exact->distance + moving.radius < 1e-4) continue; // cores touching: either is right
            ASSERT_EQ(exact.has_value(), general.has_value());
            if (!exact) continue;
            ++measured;
            EXPECT_NEAR(exact->distance, general->distance, 1e-4);
            EXPECT_GT(exact->normal.dot(general->normal), 0.999);
        }
    }
    EXPECT_GT(measured, 6000) << "the cases test something";
}

TEST(LineAndTriangle, SweepsToWhereTheGeneralSolverStops) {
    int hits = 0;
    for (const Case& c : Cases()) {
        const std::array hull = c.triangle.asHull();
        const auto sweep = [&](std::span<const Vec3> corners) {
            return SweepConvex(ConvexCore(c.moving), ToBullet(c.direction), c.distance,
                               ConvexCore(c.triangle.pose, corners));
        };
        const std::optional<SurfaceHit> exact = sweep(c.triangle.corners), general = sweep(hull);
        const std::optional<SurfaceHit>& any = exact ? exact : general;
        // At the very end of the way, or grazing, either answer is right.
        if (any && (std::abs(any->distance - c.distance) < 1e-3f || -glm::dot(any->normal, c.direction) < 1e-2f)) {
            continue;
        }
        ASSERT_EQ(exact.has_value(), general.has_value());
        if (!exact) continue;
        ++hits;
        EXPECT_NEAR(exact->distance, general->distance, 1e-3f);
        // Along a shared stretch, as of a capsule lying beside an edge, any point of it is right.
        EXPECT_GT(glm::dot(exact->normal, general->normal), 0.99f);
        const std::optional<ConvexGap> pointToTriangle =
            MeasureGap(ConvexCore(Solid::Point(exact->point)), ConvexCore(c.triangle.pose, hull));
        EXPECT_TRUE(!pointToTriangle || pointToTriangle->distance < 1e-4) << "on the triangle";
        if (exact->distance == 0) continue; // it started there
        // Measured in closed form, which the test above holds to the general solver; that one errs by up to half a
        // millimetre beside an edge, the closed form by nothing.
        Solid arrived = c.moving;
        arrived.position += c.direction * exact->distance;
        const std::optional<ConvexGap> left =
            MeasureGap(ConvexCore(arrived), ConvexCore(c.triangle.pose, c.triangle.corners));
        ASSERT_TRUE(left);
        EXPECT_NEAR(left->distance, 0, 1e-4 + 2e-5 / -glm::dot(exact->normal, c.direction)) << "stopped at the surface";
    }
    EXPECT_GT(hits, 500) << "the cases test something";
}

} // namespace
} // namespace pimlet
