#include "engine/physics/geometry/convex_pair.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/geometry/bullet_math.h"
#include "engine/physics/geometry/collision_mesh.h"

namespace pimlet {
namespace {

constexpr int MAX_SWEEP_STEPS = 32;

// Closest points, the first on a line and the second on a triangle, worked out in closed form. A character's capsule
// against the triangles of the town's ground is most of what a crowd asks, and the general solver takes many times
// as long for each.
struct Closest {
    btVector3 onLine, onTriangle;
    double distanceSq() const { return (onLine - onTriangle).length2(); }
};

btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const double d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const double d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denominator = 1 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

Closest ClosestOfSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    double s = 0, t = 0;
    if (a <= 1e-18 && e <= 1e-18) return {p1, p2};
    if (a <= 1e-18) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = d1.dot(r);
        if (e <= 1e-18) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = d1.dot(d2), denominator = a * e - b * b;
            s = denominator > 0 ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return {p1 + d1 * s, p2 + d2 * t};
}

// Empty when the line passes through the triangle. Else the nearest pair has an end of the line or an edge of the
// triangle in it.
std::optional<Closest> ClosestOfLineAndTriangle(const std::array<btVector3, 2>& line,
                                                const std::array<btVector3, 3>& corners) {
    const auto& [a, b, c] = corners;
    const btVector3 normal = (b - a).cross(c - a);
    const double above = normal.dot(line[0] - a), aboveEnd = normal.dot(line[1] - a);
    if ((above <= 0) != (aboveEnd <= 0) || above == 0) {
        const double share = above == aboveEnd ? 0 : above / (above - aboveEnd);
        const btVector3 crossing = line[0] + (line[1] - line[0]) * share;
        if ((ClosestOnTriangle(crossing, a, b, c) - crossing).length2() < CORES_MEET * CORES_MEET) return {};
    }
    Closest best{line[0], ClosestOnTriangle(line[0], a, b, c)};
    const auto consider = [&](const Closest& candidate) {
        if (candidate.distanceSq() < best.distanceSq()) best = candidate;
    };
    consider({line[1], ClosestOnTriangle(line[1], a, b, c)});
    for (int edge = 0; edge < 3; ++edge)
        consider(ClosestOfSegments(line[0], line[1], corners[edge], corners[(edge + 1) % 3]));
    return best;
}

std::optional<ConvexGap> GapOf(const btVector3& onFirst, const btVector3& onSecond, double firstRadius,
                               double secondRadius) {
    const double distance = (onFirst - onSecond).length();
    if (distance < CORES_MEET) return {};
    const btVector3 normal = (onFirst - onSecond) / distance;
    return ConvexGap{distance - firstRadius - secondRadius, normal, onSecond + normal * secondRadius};
}

std::optional<ConvexGap> MeasureGapAt(const ConvexCore& first, const btTransform& pose, const ConvexCore& second) {
    if (const auto triangle = second.Triangle()) {
        if (auto line = first.Line()) {
            const btVector3 shift = pose.getOrigin() - first.pose.getOrigin();
            const bool isTurned = !(pose.getBasis() == first.pose.getBasis());
            if (!isTurned) {
                for (btVector3& end : *line) end += shift;
                const std::optional<Closest> closest = ClosestOfLineAndTriangle(*line, *triangle);
                if (!closest) return {};
                return GapOf(closest->onLine, closest->onTriangle, first.radius, second.radius);
            }
        }
    }
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = (pose.getOrigin() - second.pose.getOrigin()) * pose.getBasis();
    if (!btGjkEpaSolver2::Distance(&first, pose, &second, second.pose, guess, result)) return {};
    if (result.distance < CORES_MEET) return {};
    const btVector3 normal = (result.witnesses[0] - result.witnesses[1]) / result.distance;
    return ConvexGap{result.distance - first.radius - second.radius, normal,
                     result.witnesses[1] + normal * second.radius};
}

double OverlapAlong(const btVector3& direction, const ConvexCore& first, const ConvexCore& second) {
    return direction.dot(second.Farthest(direction) - first.Farthest(-direction)) + first.radius + second.radius;
}

// For cores that only touch, or are too flat for the solver (two crossing lines): the best of their own axes.
Penetration PenetrationAlongAxes(const ConvexCore& first, const ConvexCore& second) {
    Penetration best{.depth = std::numeric_limits<float>::max()};
    for (const ConvexCore* core : {&second, &first}) {
        for (int side = 0; side < 6; ++side) {
            const btVector3 axis = core->pose.getBasis().getColumn(side / 2) * (side % 2 ? -1 : 1);
            const auto depth = float(OverlapAlong(axis, first, second));
            if (depth < best.depth) best = {FromBullet(axis), depth};
        }
    }
    return best;
}

Penetration PenetrationOfCores(const ConvexCore& first, const ConvexCore& second) {
    Penetration byAxes = PenetrationAlongAxes(first, second);
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Penetration(&first, first.pose, &second, second.pose, {1, 0, 0}, result, false))
        return byAxes;
    const btVector3 direction = first.pose.getBasis() * result.normal;
    if (direction.fuzzyZero()) return byAxes;
    const auto depth = float(OverlapAlong(direction.normalized(), first, second));
    return depth < byAxes.depth ? Penetration{FromBullet(direction.normalized()), depth} : byAxes;
}

} // namespace

ConvexCore::ConvexCore(const Solid& solid)
    : ConvexCore(solid, solid.mesh ? std::span<const Vec3>(solid.mesh->Points()) : std::span<const Vec3>()) {}

ConvexCore::ConvexCore(const Solid& solid, std::span<const Vec3> corners)
    : pose(ToBullet(solid.position, solid.rotation)),
      radius(solid.radius),
      m_extents(ToBullet(corners.empty() ? solid.halfExtents : solid.meshScale)),
      m_corners(corners) {
    m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
    m_collisionMargin = 0;
}

btVector3 ConvexCore::Farthest(const btVector3& direction) const {
    return pose * localGetSupportingVertexWithoutMargin(direction * pose.getBasis());
}

btVector3 ConvexCore::localGetSupportingVertexWithoutMargin(const btVector3& direction) const {
    if (m_corners.empty()) {
        return {std::copysign(m_extents.x(), direction.x()), std::copysign(m_extents.y(), direction.y()),
                std::copysign(m_extents.z(), direction.z())};
    }
    const btVector3 scaled = direction * m_extents;
    Vec3 best = m_corners.front();
    double bestReach = -BT_LARGE_FLOAT;
    for (const Vec3& corner : m_corners) {
        if (const double reach = scaled.dot(ToBullet(corner)); reach > bestReach) {
            best = corner;
            bestReach = reach;
        }
    }
    return ToBullet(best) * m_extents;
}

std::optional<std::array<btVector3, 2>> ConvexCore::Line() const {
    if (!m_corners.empty() || m_extents.x() != 0 || m_extents.z() != 0) return {};
    const btVector3 half = pose.getBasis().getColumn(1) * m_extents.y();
    return std::array{pose.getOrigin() - half, pose.getOrigin() + half};
}

std::optional<std::array<btVector3, 3>> ConvexCore::Triangle() const {
    if (m_corners.size() != 3) return {};
    std::array<btVector3, 3> corners;
    for (size_t i = 0; i < 3; ++i) corners[i] = pose * (ToBullet(m_corners[i]) * m_extents);
    // A triangle with no area is left to the general solver.
    if ((corners[1] - corners[0]).cross(corners[2] - corners[0]).length2() < 1e-18) return {};
    return corners;
}

void ConvexCore::batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* points,
                                                                   int count) const {
    for (int i = 0; i < count; ++i) points[i] = localGetSupportingVertexWithoutMargin(directions[i]);
}

std::optional<ConvexGap> MeasureGap(const ConvexCore& first, const ConvexCore& second) {
    return MeasureGapAt(first, first.pose, second);
}

std::optional<Penetration> MeasurePenetration(const ConvexCore& first, const ConvexCore& second) {
    const std::optional<ConvexGap> gap = MeasureGap(first, second);
    const Penetration found =
        gap ? Penetration{FromBullet(gap->normal), float(-gap->distance)} : PenetrationOfCores(first, second);
    if (found.depth <= 0) return {};
    return found;
}

// Each step advances to the plane that separates the two forms, which can never overshoot and is exact for a face.
std::optional<SurfaceHit> SweepConvex(const ConvexCore& moving, const btVector3& direction, double distance,
                                      const ConvexCore& obstacle) {
    btTransform pose = moving.pose;
    std::optional<ConvexGap> gap = MeasureGapAt(moving, pose, obstacle);
    if (!gap) return {};
    double travelled = 0;
    for (int step = 0; step < MAX_SWEEP_STEPS; ++step) {
        const double approach = -gap->normal.dot(direction);
        if (approach < MIN_APPROACH) return {};
        if (gap->distance < SWEEP_ARRIVED) break;
        travelled += (gap->distance - SWEEP_STOP) / approach;
        if (travelled > distance) return {};
        pose.setOrigin(moving.pose.getOrigin() + direction * travelled);
        const std::optional<ConvexGap> next = MeasureGapAt(moving, pose, obstacle);
        if (!next) {
            gap->point = pose * moving.localGetSupportingVertexWithoutMargin(-gap->normal * pose.getBasis());
            break;
        }
        gap = next;
    }
    return SurfaceHit{float(travelled), FromBullet(gap->point), FromBullet(gap->normal)};
}

} // namespace pimlet
