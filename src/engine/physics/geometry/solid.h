// A form placed in the world: what a collider occupies, and what a query casts or overlaps.
#pragma once

#include <optional>

#include "engine/base/bounds.h"
#include "engine/base/math.h"

namespace pimlet {

class CollisionMesh;

// Every solid is a core grown by `radius`. The core is a box, which may be as thin as a line (making a capsule) or a
// point (making a sphere), or else a mesh.
struct Solid {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 halfExtents{0};
    float radius = 0;
    const CollisionMesh* mesh = nullptr; // in place of the box
    Vec3 meshScale{1};

    static Solid Point(Vec3 position);
    static Solid Sphere(Vec3 center, float radius);
    static Solid Box(Vec3 center, Vec3 halfExtents, Quat rotation = {1, 0, 0, 0});
    // `from` and `to` are the centres of the two round ends.
    static Solid Capsule(Vec3 from, Vec3 to, float radius);
    static Solid UprightCapsule(Vec3 feet, float radius, float height);

    // The same core with a smaller radius.
    Solid Shrunk(float by) const;

    bool IsConvex() const;
    Bounds WorldBounds() const;
};

struct SurfaceHit {
    float distance = 0;
    Vec3 point{0};
    Vec3 normal{0, 1, 0}; // out of the thing that was hit
};

// The shortest move that takes one solid out of another.
struct Penetration {
    Vec3 direction{0, 1, 0};
    float depth = 0;
};

// In all of these the first solid must be convex, and the second may be anything. Triangles count from both sides.

// `direction` has length 1. An obstacle that the core of `moving` starts inside is not hit, nor is one that it touches
// and moves away from.
std::optional<SurfaceHit> SweepSolid(const Solid& moving, Vec3 direction, float distance, const Solid& obstacle);
bool SolidsOverlap(const Solid& convex, const Solid& other);
std::optional<Penetration> ComputePenetration(const Solid& convex, const Solid& other);
// The point itself when it lies inside a convex solid.
Vec3 ClosestPointOnSolid(Vec3 point, const Solid& solid);
// Whether the point lies within a solid mesh of triangles (see CollisionMesh), though it may touch none of them. What a
// convex solid holds, it overlaps, so it encloses nothing in this sense; nor does a hollow mesh.
bool EnclosesPoint(const Solid& solid, Vec3 point);

} // namespace pimlet
