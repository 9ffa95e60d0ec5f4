/*
 * Builds a box as six flat faces when its edges have no rounding pieces. Otherwise it lays level
 * rings of vertices from the bottom to the top, stitches each to the next and closes both ends
 * with a lid.
 */
#include <algorithm>
#include <cmath>

#include "engine/content/shapes/builders.h"

namespace pimlet::shapes {
namespace {

constexpr Vec2 QUADRANTS[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

MeshData BuildSharpBox(Vec3 half) {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            Vec3 normal(0);
            normal[axis] = side;
            // Each face has four vertices of its own, 24 in all, because a shared corner could not
            // carry three different normals.
            const uint32_t first = NextVertex(mesh);
            for (const Vec2& quadrant : QUADRANTS) {
                Vec3 corner = normal;
                corner[(axis + 1) % 3] = quadrant.x;
                corner[(axis + 2) % 3] = quadrant.y;
                mesh.AddVertex(corner * half, normal);
            }
            mesh.AddQuad(first, first + 1, first + 2, first + 3);
        }
    }
    return mesh;
}

// One level line round the box, where its surface faces `rise` of the way from level (0) to straight up or down (1).
void AddRing(MeshData& mesh, Vec3 core, float radius, int pieces, float side, float rise) {
    const float up = std::sin(Radians(90 * rise));
    // Set to exactly 0, as the cosine of a rounded 90 degrees is not, so that each quarter of the
    // last ring meets in one point.
    const float out = rise == 1 ? 0 : std::cos(Radians(90 * rise));
    for (int quarter = 0; quarter < 4; ++quarter) {
        const Vec3 corner = core * Vec3(QUADRANTS[quarter].x, side, QUADRANTS[quarter].y);
        // Both ends of the quarter are included. The next quarter starts with the same normal at
        // another corner, and the gap between them becomes a flat side.
        for (int i = 0; i <= pieces; ++i) {
            const float angle = Radians(90 * (static_cast<float>(quarter) + Share(i, pieces)));
            const Vec3 normal(std::cos(angle) * out, up * side, std::sin(angle) * out);
            mesh.AddVertex(corner + normal * radius, normal);
        }
    }
}

} // namespace

// A rounded box is a ball whose eighths are pulled apart.
MeshData BuildBox(const Shape& shape, const Fineness& fineness) {
    const Vec3 half = shape.size / 2.0f;
    // A size of (4, 2, 6) with a rounding of 3 gets a radius of 1, half its shortest side.
    const float radius = std::min({shape.round, half.x, half.y, half.z});
    const int pieces = fineness.EdgePieces(radius);
    if (pieces == 0) return BuildSharpBox(half);

    MeshData mesh;
    // Rise 0 appears in both loops, and the band between those two rings is the upright wall.
    for (int i = pieces; i >= 0; --i) AddRing(mesh, half - radius, radius, pieces, -1, Share(i, pieces));
    for (int i = 0; i <= pieces; ++i) AddRing(mesh, half - radius, radius, pieces, 1, Share(i, pieces));

    const auto quarter = static_cast<uint32_t>(pieces + 1);
    const uint32_t ring = 4 * quarter;
    // With 2 pieces there are 6 rings of 12 vertices, so the top one starts at 60. The lids then
    // use 0, 3, 6, 9 and 60, 63, 66, 69, one vertex for each quarter.
    const uint32_t top = NextVertex(mesh) - ring;
    for (uint32_t first = 0; first < top; first += ring) Stitch(mesh, first, first + ring, ring, true);
    for (const uint32_t lid : {0u, top}) mesh.AddQuad(lid, lid + quarter, lid + 2 * quarter, lid + 3 * quarter);
    return mesh;
}

} // namespace pimlet::shapes
