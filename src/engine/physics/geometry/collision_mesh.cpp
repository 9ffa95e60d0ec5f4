#include "engine/physics/geometry/collision_mesh.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <optional>
#include <tuple>

#include "engine/physics/geometry/bullet_math.h"

namespace pimlet {
namespace {

Bounds BoundsOf(std::span<const Vec3> points) {
    Bounds bounds;
    for (const Vec3& point : points) bounds.Include(point);
    return bounds;
}

class TriangleRelay : public btTriangleCallback {
public:
    explicit TriangleRelay(const CollisionMesh::TriangleVisitor& visit) : m_visit(visit) {}

    void processTriangle(btVector3* corners, int, int) override {
        m_visit({FromBullet(corners[0]), FromBullet(corners[1]), FromBullet(corners[2])});
    }

private:
    const CollisionMesh::TriangleVisitor& m_visit;
};

} // namespace

struct CollisionMesh::Tree {
    btTriangleIndexVertexArray triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

CollisionMesh::CollisionMesh(std::span<const Vec3> points)
    : m_points(points.begin(), points.end()), m_bounds(BoundsOf(points)) {
    // Meshes repeat a corner for each of its faces, and every query walks all of a hull's points.
    std::ranges::sort(m_points, {}, [](Vec3 point) { return std::tuple(point.x, point.y, point.z); });
    m_points.erase(std::unique(m_points.begin(), m_points.end()), m_points.end());
}

CollisionMesh::CollisionMesh(std::vector<Vec3> positions, std::vector<uint32_t> indices, bool isSolid)
    : m_points(std::move(positions)),
      m_indices(std::move(indices)),
      m_bounds(BoundsOf(m_points)),
      m_tree(std::make_unique<Tree>()),
      m_isSolid(isSolid) {
    btIndexedMesh layout;
    layout.m_numTriangles = int(m_indices.size() / 3);
    layout.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m_indices.data());
    layout.m_triangleIndexStride = 3 * sizeof(uint32_t);
    layout.m_numVertices = int(m_points.size());
    layout.m_vertexBase = reinterpret_cast<const unsigned char*>(m_points.data());
    layout.m_vertexStride = sizeof(Vec3);
    layout.m_vertexType = PHY_FLOAT;
    m_tree->triangles.addIndexedMesh(layout);
    m_tree->shape = std::make_unique<btBvhTriangleMeshShape>(&m_tree->triangles, true);
}

CollisionMesh::~CollisionMesh() = default;

void CollisionMesh::ForTrianglesAlong(const Bounds& box, Vec3 travel, const TriangleVisitor& visit) const {
    TriangleRelay relay(visit);
    const btVector3 low = ToBullet(box.min), high = ToBullet(box.max), way = ToBullet(travel);
    // Following the way pays only when it is long; a short one is quicker to wrap in a box.
    constexpr double LONG_WAY = 2;
    if (way.length() > LONG_WAY) {
        const btVector3 center = (low + high) / 2;
        m_tree->shape->performConvexcast(&relay, center, center + way, low - center, high - center);
    } else {
        m_tree->shape->processAllTriangles(&relay, low + ToBullet(glm::min(travel, Vec3(0))),
                                           high + ToBullet(glm::max(travel, Vec3(0))));
    }
}

bool CollisionMesh::Encloses(Vec3 point) const {
    if (!m_isSolid || !m_bounds.Contains(point)) return false;
    // A ray that runs along the edge between two faces may slip between them. A point level with a corner of the
    // outline, as the spring of an arch, is asked again a hair's breadth away, where no ray meets an edge.
    constexpr Vec3 NUDGE{1.3e-4f, 2.9e-4f, 0.7e-4f};
    return IsSeenFromBehind(point) || IsSeenFromBehind(point + NUDGE);
}

bool CollisionMesh::IsSeenFromBehind(Vec3 point) const {
    constexpr float SAME_SPOT = 1e-5f;
    const float reach = glm::length(m_bounds.Size()) + 1;
    for (const Vec3& axis : {UP, -UP, RIGHT, -RIGHT, FORWARD, -FORWARD}) {
        float nearest = reach;
        std::optional<bool> isFromBehind;
        ForTrianglesAlong({point, point}, axis * reach, [&](const std::array<Vec3, 3>& corners) {
            // Where the ray meets the triangle's plane, and whether that lies inside all three edges.
            const Vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
            const float facing = glm::dot(normal, axis);
            if (facing == 0) return;
            const float along = glm::dot(normal, corners[0] - point) / facing;
            if (along <= 0 || along > nearest + SAME_SPOT) return;
            const Vec3 met = point + axis * along;
            for (int i = 0; i < 3; ++i) {
                if (glm::dot(glm::cross(corners[(i + 1) % 3] - corners[i], met - corners[i]), normal) < 0) return;
            }
            // Where two faces meet at the same spot, one seen from the front settles it.
            const bool fromBehind = facing > 0;
            const bool isSameSpot = isFromBehind && along > nearest - SAME_SPOT;
            isFromBehind = isSameSpot ? *isFromBehind && fromBehind : fromBehind;
            nearest = std::min(nearest, along);
        });
        if (!isFromBehind.value_or(false)) return false;
    }
    return true;
}

btBvhTriangleMeshShape& CollisionMesh::TriangleShape() const {
    return *m_tree->shape;
}

} // namespace pimlet
