#include "engine/physics/geometry/convex_pair.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/geometry/bullet_math.h"
#include "engine/physics/geometry/collision_mesh.h"

namespace pimlet {
namespace {

constexpr int MAX_SWEEP_STEPS = 32;

std::optional<ConvexGap> MeasureGapAt(const ConvexCore& first, const btTransform& pose, const ConvexCore& second) {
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
