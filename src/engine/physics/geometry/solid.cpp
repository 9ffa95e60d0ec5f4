/*
 * Answers geometric questions about two placed solids: where one meets the other on its way,
 * whether they overlap, how deep, and which point is closest. These queries turn the first solid
 * into one ConvexCore, and ForPiecesNear hands them the second in convex pieces: the whole of it,
 * or triangles picked by a visitor's bounds. A lambda keeps the best result over the pieces.
 * Parallel capsules take a path of their own in sweeps and overlap tests.
 */
#include "engine/physics/geometry/solid.h"

#include "engine/physics/geometry/bullet_math.h"
#include "engine/physics/geometry/capsule_pair.h"
#include "engine/physics/geometry/collision_mesh.h"
#include "engine/physics/geometry/convex_pair.h"

namespace pimlet {
namespace {

// Half the size of the upright box around a turned box. Each column of the matrix is a turned
// axis, and the absolute values add up its share: half extents (1, 1, 1) turned 45 degrees about Y
// give (1.414, 1, 1.414).
Vec3 RotatedExtents(Quat rotation, Vec3 halfExtents) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y + glm::abs(axes[2]) * halfExtents.z;
}

// Visits the convex pieces of `solid` that `visitor` may touch on its way: the whole of it, or some of its triangles.
template <typename Visit>
void ForPiecesNear(const Solid& solid, const Solid& visitor, Vec3 travel, Visit visit) {
    if (solid.IsConvex()) return visit(ConvexCore(solid));

    constexpr float SLACK = 0.001f;
    const Bounds box = visitor.WorldBounds();
    const Quat toLocal = glm::inverse(solid.rotation);
    // Undoes the placement in reverse order: position, then rotation, then scale.
    const Vec3 center = toLocal * (box.Center() - solid.position) / solid.meshScale;
    // The slack is added before the division, so it is measured in world units. A mirrored scale
    // must not make the reach negative: 0.5 at a scale of 2 or -2 gives 0.501 / 2 = 0.2505. The
    // travel below keeps the sign, as mirroring does turn it round.
    const Vec3 reach = (RotatedExtents(toLocal, box.Extents()) + SLACK) / glm::abs(solid.meshScale);
    solid.mesh->ForTrianglesAlong({center - reach, center + reach}, toLocal * travel / solid.meshScale,
                                  [&](const std::array<Vec3, 3>& corners) { visit(ConvexCore(solid, corners)); });
}

} // namespace

Solid Solid::Point(Vec3 position) {
    return {.position = position};
}

Solid Solid::Sphere(Vec3 center, float radius) {
    return {.position = center, .radius = radius};
}

Solid Solid::Box(Vec3 center, Vec3 halfExtents, Quat rotation) {
    return {.position = center, .rotation = rotation, .halfExtents = halfExtents};
}

Solid Solid::Capsule(Vec3 from, Vec3 to, float radius) {
    const float length = glm::distance(from, to);
    // Ends that coincide give no direction to normalize.
    if (length < 1e-6f) return Sphere(from, radius);
    // The core's line lies along its own Y axis, so the rotation takes Y to the capsule's
    // direction. Ends (0, 0, 0) and (0, 0, 2) give the center (0, 0, 1) and half extents (0, 1,
    // 0); the radius comes on top.
    const btQuaternion turn = shortestArcQuat({0, 1, 0}, ToBullet(to - from).normalized());
    return {(from + to) / 2.0f, FromBullet(turn), {0, length / 2, 0}, radius};
}

Solid Solid::UprightCapsule(Vec3 feet, float radius, float height) {
    // `height` includes the round ends. Height 1.8 and radius 0.3 put the center 0.9 above the
    // feet, with a core of half length 0.6. A height below twice the radius gives a sphere, as the
    // core's length must not be negative.
    const float halfHeight = std::max(height / 2, radius);
    return {.position = feet + Vec3(0, halfHeight, 0), .halfExtents = {0, halfHeight - radius, 0}, .radius = radius};
}

Solid Solid::Shrunk(float by) const {
    Solid shrunk = *this;
    shrunk.radius -= by;
    return shrunk;
}

bool Solid::IsConvex() const {
    return !mesh || mesh->IsConvex();
}

Bounds Solid::WorldBounds() const {
    Vec3 center = position, half = halfExtents;
    if (mesh) {
        const Bounds& local = mesh->LocalBounds();
        // A mesh need not be centered on its origin, so the middle of its bounds is scaled and
        // turned as well.
        center += rotation * (local.Center() * meshScale);
        half = local.Extents() * glm::abs(meshScale);
    }
    // The radius reaches equally far in every direction, so it is added after the rotation.
    const Vec3 reach = RotatedExtents(rotation, half) + radius;
    return {center - reach, center + reach};
}

std::optional<SurfaceHit> SweepSolid(const Solid& moving, Vec3 direction, float distance, const Solid& obstacle) {
    std::optional<SurfaceHit> nearest;
    if (AreParallelCapsules(moving, obstacle)) {
        nearest = SweepParallelCapsules(moving, direction, distance, obstacle);
    } else {
        const ConvexCore core(moving);
        ForPiecesNear(obstacle, moving, direction * distance, [&](const ConvexCore& piece) {
            // Later pieces are swept only as far as the nearest hit so far; on a tie the earlier
            // piece stays.
            const auto hit = SweepConvex(core, ToBullet(direction), nearest ? nearest->distance : distance, piece);
            if (hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
        });
    }
    // A ray has no size, so it starts inside a round obstacle long before it meets its core.
    const bool isRay = !moving.mesh && moving.radius == 0 && moving.halfExtents == Vec3(0);
    if (isRay && nearest && nearest->distance == 0 && obstacle.radius > 0) return {};
    return nearest;
}

bool SolidsOverlap(const Solid& convex, const Solid& other) {
    if (AreParallelCapsules(convex, other)) return ParallelCapsulesOverlap(convex, other);
    const ConvexCore core(convex);
    bool overlaps = false;
    ForPiecesNear(other, convex, Vec3(0), [&](const ConvexCore& piece) {
        if (overlaps) return;
        const std::optional<ConvexGap> gap = MeasureGap(core, piece);
        // No gap at all counts as overlapping, and so does a negative one. Solids that just touch,
        // at distance 0, do not overlap.
        overlaps = !gap || gap->distance < 0;
    });
    return overlaps;
}

std::optional<Penetration> ComputePenetration(const Solid& convex, const Solid& other) {
    const ConvexCore core(convex);
    std::optional<Penetration> deepest;
    ForPiecesNear(other, convex, Vec3(0), [&](const ConvexCore& piece) {
        const std::optional<Penetration> found = MeasurePenetration(core, piece);
        // For a mesh this is the deepest single triangle, not a sum, so a move by this much can
        // still leave the solid in another triangle.
        if (found && (!deepest || found->depth > deepest->depth)) deepest = found;
    });
    return deepest;
}

Vec3 ClosestPointOnSolid(Vec3 point, const Solid& solid) {
    const ConvexCore core(Solid::Point(point));
    const Bounds all = solid.WorldBounds();
    // A box around the whole solid brings in its triangles however far away the point is.
    const Solid everywhere = Solid::Box(all.Center(), all.Extents());
    Vec3 closest = point;
    double closestDistance = BT_LARGE_FLOAT;
    ForPiecesNear(solid, everywhere, Vec3(0), [&](const ConvexCore& piece) {
        const std::optional<ConvexGap> gap = MeasureGap(core, piece);
        const double distance = gap ? gap->distance : 0;
        if (distance >= closestDistance) return;
        closestDistance = distance;
        // At distance 0 or less the point is in or on the piece and is its own answer.
        closest = distance > 0 ? FromBullet(gap->point) : point;
    });
    return closest;
}

bool EnclosesPoint(const Solid& solid, Vec3 point) {
    if (solid.IsConvex()) return false;
    // A mirrored placement mirrors the faces and the point alike.
    return solid.mesh->Encloses(glm::inverse(solid.rotation) * (point - solid.position) / solid.meshScale);
}

} // namespace pimlet
