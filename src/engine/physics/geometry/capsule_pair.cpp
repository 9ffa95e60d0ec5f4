#include "engine/physics/geometry/capsule_pair.h"

#include <cmath>
#include <limits>

#include "engine/physics/geometry/convex_pair.h"

namespace pimlet {
namespace {

using Point = glm::dvec3;

// Axes closer than this to parallel are taken as parallel: over a character's height that moves a core by well under
// a micrometre.
constexpr double PARALLEL = 1e-6;

struct Line {
    Point center;
    Point axis; // of length 1
    double halfLength;
    double radius;
};

std::optional<Line> LineOf(const Solid& solid) {
    if (solid.mesh || solid.halfExtents.x != 0 || solid.halfExtents.z != 0) return {};
    // A character only turns round the vertical, which leaves its axis exactly upright, as the rotation below would.
    if (solid.rotation.x == 0 && solid.rotation.z == 0) {
        return Line{Point(solid.position), Point(0, 1, 0), double(solid.halfExtents.y), double(solid.radius)};
    }
    const Point axis = glm::dquat(solid.rotation) * Point(0, 1, 0);
    return Line{Point(solid.position), glm::normalize(axis), double(solid.halfExtents.y), double(solid.radius)};
}

bool AreParallel(const Line& first, const Line& second) {
    return first.halfLength == 0 || second.halfLength == 0 ||
           glm::length(glm::cross(first.axis, second.axis)) < PARALLEL;
}

// Seen from the obstacle's centre, the moving core sweeps past the difference of the two lines: one line, as long as
// both together, grown by both radii. So the pair is one point against one capsule.
struct Pair {
    Pair(const Line& moving, const Line& obstacle)
        : axis(moving.halfLength > obstacle.halfLength ? moving.axis : obstacle.axis),
          halfLength(moving.halfLength + obstacle.halfLength),
          radius(moving.radius + obstacle.radius),
          obstacleCenter(obstacle.center),
          movingHalf(moving.halfLength),
          obstacleHalf(obstacle.halfLength),
          obstacleRadius(obstacle.radius) {}

    struct Gap {
        double distance; // between the surfaces
        Point normal;    // out of the obstacle
    };

    // Empty where the cores meet.
    std::optional<Gap> GapAt(const Point& offset) const {
        const double along = std::clamp(glm::dot(offset, axis), -halfLength, halfLength);
        const Point apart = offset - axis * along;
        const double distance = glm::length(apart);
        if (distance < CORES_MEET) return {};
        return Gap{distance - radius, apart / distance};
    }

    // When a point that starts outside the grown line, at `offset`, first touches it.
    double EntryTime(const Point& offset, const Point& direction) const {
        double earliest = std::numeric_limits<double>::infinity();
        // The round side.
        const Point across = offset - axis * glm::dot(offset, axis);
        const Point acrossMove = direction - axis * glm::dot(direction, axis);
        const double a = glm::dot(acrossMove, acrossMove);
        if (halfLength > 0 && a > 1e-12) {
            const double b = glm::dot(across, acrossMove);
            const double discriminant = b * b - a * (glm::dot(across, across) - radius * radius);
            if (discriminant >= 0) {
                const double time = (-b - std::sqrt(discriminant)) / a;
                if (time >= 0 && std::abs(glm::dot(offset + direction * time, axis)) <= halfLength) earliest = time;
            }
        }
        // The two round ends.
        for (const double end : {-halfLength, halfLength}) {
            const Point fromEnd = offset - axis * end;
            const double b = glm::dot(fromEnd, direction);
            const double discriminant = b * b - (glm::dot(fromEnd, fromEnd) - radius * radius);
            if (discriminant < 0) continue;
            if (const double time = -b - std::sqrt(discriminant); time >= 0) earliest = std::min(earliest, time);
        }
        return earliest;
    }

    // Where the obstacle's surface is nearest the moving one: amid the stretch that the two lines share, if they share
    // one, else at the obstacle's nearer end.
    Point Contact(const Point& offset, const Point& normal) const {
        const double movingAt = glm::dot(offset, axis);
        const double low = std::max(movingAt - movingHalf, -obstacleHalf);
        const double high = std::min(movingAt + movingHalf, obstacleHalf);
        const double along = low <= high ? (low + high) / 2 : std::copysign(obstacleHalf, movingAt);
        return obstacleCenter + axis * along + normal * obstacleRadius;
    }

    Point axis;
    double halfLength;
    double radius;
    Point obstacleCenter;
    double movingHalf;
    double obstacleHalf;
    double obstacleRadius;
};

SurfaceHit HitAt(double travelled, const Point& offset, const Pair::Gap& gap, const Pair& pair) {
    return {float(travelled), Vec3(pair.Contact(offset, gap.normal)), Vec3(gap.normal)};
}

} // namespace

bool AreParallelCapsules(const Solid& first, const Solid& second) {
    const std::optional<Line> one = LineOf(first), other = LineOf(second);
    return one && other && AreParallel(*one, *other);
}

// As the general sweep does, it misses an obstacle that the moving core starts in, or that it touches and leaves or
// grazes, and it stops a little short of the surface.
std::optional<SurfaceHit> SweepParallelCapsules(const Solid& moving, Vec3 direction, float distance,
                                                const Solid& obstacle) {
    // Without a direction nothing approaches, which is what a sweep of a vanishing move is given.
    if (direction == Vec3(0)) return {};
    const Pair pair(*LineOf(moving), *LineOf(obstacle));
    const Point start = Point(moving.position) - Point(obstacle.position);
    const Point way = glm::normalize(Point(direction));
    const std::optional<Pair::Gap> gap = pair.GapAt(start);
    if (!gap || -glm::dot(gap->normal, way) < MIN_APPROACH) return {};
    if (gap->distance < SWEEP_ARRIVED) return HitAt(0, start, *gap, pair);

    const double entry = pair.EntryTime(start, way);
    if (!(entry <= distance)) return {};
    const std::optional<Pair::Gap> touch = pair.GapAt(start + way * entry);
    const double approach = touch ? -glm::dot(touch->normal, way) : 0;
    if (approach < MIN_APPROACH) return {};
    const double travelled = std::max(entry - SWEEP_STOP / approach, 0.0);
    return HitAt(travelled, start + way * travelled, *touch, pair);
}

bool ParallelCapsulesOverlap(const Solid& first, const Solid& second) {
    const Pair pair(*LineOf(first), *LineOf(second));
    const std::optional<Pair::Gap> gap = pair.GapAt(Point(first.position) - Point(second.position));
    return !gap || gap->distance < 0;
}

} // namespace pimlet
