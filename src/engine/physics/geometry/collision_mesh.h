// Geometry to collide with that is no plain box, sphere or capsule. Built once, and shared by every collider using it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/bounds.h"
#include "engine/base/math.h"

class btBvhTriangleMeshShape;

namespace pimlet {

class CollisionMesh {
public:
    using TriangleVisitor = std::function<void(const std::array<Vec3, 3>&)>;

    // The convex hull of the points, which is solid inside.
    explicit CollisionMesh(std::span<const Vec3> points);
    // A surface of any form, with nothing inside, as the walls of a room are. Or else `solid`: the closed surface of
    // one body, wound to face out, whose inside counts as inside. Needs at least one triangle.
    CollisionMesh(std::vector<Vec3> positions, std::vector<uint32_t> indices, bool isSolid = false);
    ~CollisionMesh();

    bool IsConvex() const { return !m_tree; }
    const std::vector<Vec3>& Points() const { return m_points; }
    const Bounds& LocalBounds() const { return m_bounds; }

    // Visits the triangles that `box` may touch while it moves by `travel`, all in the mesh's own space.
    void ForTrianglesAlong(const Bounds& box, Vec3 travel, const TriangleVisitor& visit) const;
    // Whether a solid surface closes round a point of the mesh's own space: the nearest face along each axis, both
    // ways, is met from behind. A hull is left to the overlap queries.
    bool Encloses(Vec3 point) const;

    // The triangles as the rigid-body simulation takes them.
    btBvhTriangleMeshShape& TriangleShape() const;

private:
    struct Tree;

    bool IsSeenFromBehind(Vec3 point) const;

    std::vector<Vec3> m_points;
    std::vector<uint32_t> m_indices;
    Bounds m_bounds;
    std::unique_ptr<Tree> m_tree;
    bool m_isSolid = false;
};

} // namespace pimlet
