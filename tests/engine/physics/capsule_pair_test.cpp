/*
 * Holds the closed-form sweep and overlap tests for parallel capsules and balls to the answers of
 * the general convex solver. Cases supplies the same seeded pairs to both random tests, one
 * sweeping each pair and the other testing for overlap at the end of its way. Answers that
 * rounding could tip either way are skipped there, so the edge cases follow by hand, with none
 * skipped, and the last test checks which shapes count as parallel.
 */
#include "engine/physics/geometry/capsule_pair.h"

#include <gmock/gmock.h>

#include <random>

#include "engine/physics/geometry/bullet_math.h"
#include "engine/physics/geometry/convex_pair.h"

namespace pimlet {
namespace {

// Takes the same arguments as SweepParallelCapsules, so that the tests can call the two side by
// side.
std::optional<SurfaceHit> SweepInGeneral(const Solid& moving, Vec3 direction, float distance, const Solid& obstacle) {
    return SweepConvex(ConvexCore(moving), ToBullet(direction), distance, ConvexCore(obstacle));
}

// Distance from a point to a solid's core line.
float FromCore(Vec3 point, const Solid& solid) {
    // The core line runs along the solid's own up axis, halfExtents.y to either side of its
    // position. With a half extent of 0 the clamp leaves just the position, so a ball is measured
    // from its centre.
    const Vec3 axis = solid.rotation * UP;
    const float along = std::clamp(glm::dot(point - solid.position, axis), -solid.halfExtents.y, solid.halfExtents.y);
    return glm::distance(point, solid.position + axis * along);
}

struct Case {
    Solid moving, obstacle;
    Vec3 direction;
    float distance;
};

// Crowds of characters, balls and the odd tilted pair, set at random but the same in every run.
std::vector<Case> Cases() {
    // The draws share one generator, so adding, removing or reordering one changes the cases that
    // come after it.
    std::mt19937 random(27);
    const auto between = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    std::vector<Case> cases;
    for (int index = 0; index < 3000; ++index) {
        const Vec3 feet(between(-2, 2), between(-0.5f, 0.5f), between(-2, 2));
        Solid moving = Solid::UprightCapsule(feet, between(0.2f, 0.5f), between(1, 2));
        Solid obstacle = index % 5 == 0 ? Solid::Sphere({0, between(0, 2), 0}, between(0.1f, 0.5f))
                                        : Solid::UprightCapsule({}, between(0.2f, 0.5f), between(0.8f, 2));
        // Both get the same tilt, which keeps them parallel as the closed form requires. The axis
        // has a y of 1 before it is normalized, so its length is never zero.
        if (index % 7 == 0) {
            const Quat tilt = glm::angleAxis(between(0, 3), Normalized(Vec3(between(-1, 1), 1, between(-1, 1))));
            moving.rotation = obstacle.rotation = tilt;
        }
        Vec3 towards = Normalized(obstacle.position - moving.position + Vec3(between(-1, 1), 0, between(-1, 1)));
        // Most ways lead roughly to the obstacle so that enough of them hit; each third one goes
        // anywhere, which brings in misses and ways that lead apart.
        if (index % 3 == 0) towards = Normalized(Vec3(between(-1, 1), between(-1, 1), between(-1, 1)));
        cases.push_back({moving, obstacle, towards, between(0, 4)});
    }
    return cases;
}

TEST(CapsulePair, MeetsCharactersWhereTheGeneralSolverDoes) {
    int hits = 0;
    const std::vector<Case> cases = Cases();
    for (const Case& c : cases) {
        ASSERT_TRUE(AreParallelCapsules(c.moving, c.obstacle));
        const std::optional<SurfaceHit> exact = SweepParallelCapsules(c.moving, c.direction, c.distance, c.obstacle);
        const std::optional<SurfaceHit> general = SweepInGeneral(c.moving, c.direction, c.distance, c.obstacle);
        // Either answer may be the only one in a borderline case, so whichever exists is used to
        // judge it. With neither, nothing is borderline and the two agree on a miss.
        const std::optional<SurfaceHit>& any = exact ? exact : general;
        // At the very end of the way, or grazing, either answer is right.
        const bool borderline =
            any && (std::abs(any->distance - c.distance) < 1e-3f || -glm::dot(any->normal, c.direction) < 1e-3f);
        if (borderline) continue;
        // Must stop the test on a mismatch, since both results are dereferenced below. The index
        // in the message finds the case again, as the list is the same in each run.
        ASSERT_EQ(exact.has_value(), general.has_value()) << "case " << (&c - cases.data());
        if (!exact) continue;
        ++hits;
        // The general solver stops once the gap is under 1e-5, which is farther short on a flat approach.
        const float approach = -glm::dot(exact->normal, c.direction);
        // The allowance grows as the approach flattens: 1.2e-4 head-on, but 2.1e-3 at an approach
        // of 0.01. The borderline check has already removed approaches under 1e-3, which keeps the
        // division bounded.
        EXPECT_NEAR(exact->distance, general->distance, 1e-4f + 2e-5f / approach);
        EXPECT_GT(glm::dot(exact->normal, general->normal), 0.9999f);
        Solid arrived = c.moving;
        arrived.position += c.direction * exact->distance;
        EXPECT_NEAR(FromCore(exact->point, c.obstacle), c.obstacle.radius, 1e-4f) << "on the obstacle";
        // A sweep that starts in overlap stops at 0, where a point on the obstacle's surface need
        // not lie on the moving solid's surface as well.
        if (exact->distance > 0) {
            EXPECT_NEAR(FromCore(exact->point, arrived), arrived.radius, 1e-3f) << "where both are";
        }
    }
    // If both solvers missed everything, the loop would pass without comparing a single hit.
    EXPECT_GT(hits, 1000) << "the cases test something";
}

TEST(CapsulePair, OverlapsWhereTheGeneralSolverDoes) {
    for (const Case& c : Cases()) {
        Solid moved = c.moving;
        moved.position += c.direction * c.distance;
        const std::optional<ConvexGap> gap = MeasureGap(ConvexCore(moved), ConvexCore(c.obstacle));
        // This close to touching, rounding decides the sign.
        if (gap && std::abs(gap->distance) < 1e-5) continue;
        // No gap means that the cores themselves meet, which is an overlap. Otherwise the distance
        // already has the radii taken off: axes 0.4 apart with radii of 0.3 give -0.2, also an
        // overlap.
        EXPECT_EQ(ParallelCapsulesOverlap(moved, c.obstacle), !gap || gap->distance < 0);
    }
}

// The edges of the general rules, one case each, as the general solver answers them.
TEST(CapsulePair, AnswersTheEdgeCasesAsTheGeneralSolverDoes) {
    const Solid character = Solid::UprightCapsule({}, 0.3f, 1.8f);
    // Both radii are 0.3, so an x of 0.6 just touches, 0.4 overlaps by 0.2 and 1 leaves a gap of
    // 0.4, which the way of 0.39 in "just short" does not close.
    const auto beside = [](float x) { return Solid::UprightCapsule({x, 0, 0}, 0.3f, 1.8f); };
    const struct {
        const char* name;
        Solid moving;
        Vec3 direction;
        float distance;
    } cases[] = {
        {"touching, towards", beside(0.6f), {-1, 0, 0}, 1},
        {"touching, away", beside(0.6f), {1, 0, 0}, 1},
        {"touching, along", beside(0.6f), {0, 0, 1}, 1},
        {"overlapping, towards", beside(0.4f), {-1, 0, 0}, 1},
        {"overlapping, away", beside(0.4f), {1, 0, 0}, 1},
        {"cores meet", beside(0), {1, 0, 0}, 1},
        {"no way to go, touching", beside(0.6f), {-1, 0, 0}, 0},
        {"no way to go, apart", beside(1), {-1, 0, 0}, 0},
        {"no direction, overlapping", beside(0.4f), {0, 0, 0}, 1},
        {"no direction, apart", beside(1), {0, 0, 0}, 1},
        {"just short", beside(1), {-1, 0, 0}, 0.39f},
        {"from above", Solid::UprightCapsule({0, 3, 0}, 0.3f, 1.8f), {0, -1, 0}, 5},
        {"a ball from above", Solid::Sphere({0.1f, 4, 0}, 0.2f), {0, -1, 0}, 5},
        {"a point from outside", Solid::Point({2, 1, 0}), {-1, 0, 0}, 5},
    };
    for (const auto& c : cases) {
        const std::optional<SurfaceHit> exact = SweepParallelCapsules(c.moving, c.direction, c.distance, character);
        const std::optional<SurfaceHit> general = SweepInGeneral(c.moving, c.direction, c.distance, character);
        // Touching and zero-length ways count here, so a change to how either solver treats them
        // shows up by name.
        ASSERT_EQ(exact.has_value(), general.has_value()) << c.name;
        if (!exact) continue;
        EXPECT_NEAR(exact->distance, general->distance, 1e-4f) << c.name;
        EXPECT_GT(glm::dot(exact->normal, general->normal), 0.9999f) << c.name;
    }
}

TEST(CapsulePair, OnlyParallelCapsulesAndSpheresAreSuch) {
    const Solid upright = Solid::UprightCapsule({}, 0.3f, 1.8f);
    const Solid lying = Solid::Capsule({0, 0, 0}, {1, 0, 0}, 0.3f);
    EXPECT_TRUE(AreParallelCapsules(upright, Solid::UprightCapsule({3, 0, 0}, 0.5f, 1)));
    EXPECT_TRUE(AreParallelCapsules(upright, Solid::Sphere({1, 1, 1}, 0.2f)));
    // A ball or a point has no axis to disagree with, so it passes beside a capsule lying on its
    // side too.
    EXPECT_TRUE(AreParallelCapsules(Solid::Point({0, 5, 0}), lying));
    EXPECT_FALSE(AreParallelCapsules(upright, lying));
    EXPECT_FALSE(AreParallelCapsules(upright, Solid::Box({2, 0, 0}, Vec3(0.5f))));
}

} // namespace
} // namespace pimlet
