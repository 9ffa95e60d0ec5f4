/*
 * Gives a flat outline depth, with optional bevels and a hole, or lays it down as a sheet without
 * depth. The outline is traced into a contour, and a border adds a second contour inside it. Walls
 * and faces are built apart, and have to agree on the bevel for their edges to meet.
 */
#include <algorithm>
#include <cmath>

#include "engine/content/shapes/builders.h"
#include "engine/content/shapes/contour.h"

namespace pimlet::shapes {
namespace {

// The inner edge of a rim: the same line moved inwards and facing the hole.
Contour InnerEdge(Contour contour, float border) {
    // With the normals turned round, AddWall and AddFace can treat the hole's edge just as they do
    // the outer one.
    for (ContourPoint& point : contour) point = {point.Inset(border), -point.normalBefore, -point.normalAfter};
    return contour;
}

// The wall along a contour, from its back bevel to its front one.
void AddWall(MeshData& mesh, const Contour& contour, float halfDepth, float bevel, int pieces) {
    uint32_t previous = 0;
    bool started = false;
    // Turn 0 faces straight out from the wall and turn 1 straight to the back or front. With a
    // half depth of 5 and a bevel of 1, the ring goes from no inset at depth 4 to an inset of 1 at
    // depth 5.
    const auto addRing = [&](float side, float turn) {
        const float out = std::cos(Radians(90 * turn));
        const float along = std::sin(Radians(90 * turn));
        const uint32_t first = NextVertex(mesh);
        for (const ContourPoint& point : contour) {
            const Vec3 at(point.Inset(bevel * (1 - out)), side * (halfDepth - bevel * (1 - along)));
            mesh.AddVertex(at, Vec3(point.normalBefore * out, side * along));
            if (point.IsSharp()) mesh.AddVertex(at, Vec3(point.normalAfter * out, side * along));
        }
        // A sharp point adds two vertices, so the ring's length is taken from the vertices added
        // and not from the contour.
        if (started) Stitch(mesh, previous, first, first - previous, true);
        previous = first;
        started = true;
    };
    for (int i = pieces; i > 0; --i) addRing(-1, Share(i, pieces));
    addRing(-1, 0);
    addRing(1, 0);
    for (int i = 1; i <= pieces; ++i) addRing(1, Share(i, pieces));
}

// The flat face at depth z: the whole outline, or the rim between it and `inner` when that is not empty.
void AddFace(MeshData& mesh, const Contour& outer, const Contour& inner, float bevel, float z, float facing) {
    // The face has its own vertices, because its flat normal differs from those of the wall.
    const uint32_t first = NextVertex(mesh);
    std::vector<Vec2> outline;
    for (const ContourPoint& point : outer) outline.push_back(point.Inset(bevel));
    for (const Vec2& point : outline) mesh.AddVertex(Vec3(point, z), {0, 0, facing});
    for (const ContourPoint& point : inner) mesh.AddVertex(Vec3(point.Inset(bevel), z), {0, 0, facing});

    const auto count = static_cast<uint32_t>(outer.size());
    // The inner contour was made from the outer one point by point, so both have `count` points
    // and can be stitched in pairs.
    if (!inner.empty()) return Stitch(mesh, first, first + count, count, true);
    for (const auto [a, b, c] : Triangulate(outline)) mesh.AddTriangle(first + a, first + b, first + c);
}

} // namespace

MeshData BuildExtrusion(const Shape& shape, const Fineness& fineness) {
    const Contour outer = TraceContour(shape.points, true, shape.smooth, fineness);
    const Contour inner = shape.border > 0 ? InnerEdge(outer, shape.border) : Contour();
    const float halfDepth = shape.size.z / 2;
    // Half the border is the limit on a rim, since it is bevelled from both sides: depth 4, border
    // 1 and rounding 0.8 give 0.5.
    float bevel = std::min({shape.round, halfDepth, inner.empty() ? halfDepth : shape.border / 2});
    const int pieces = fineness.EdgePieces(bevel);
    // Without bevel rings the faces must not be inset, or a gap would open between them and the
    // walls.
    if (pieces == 0) bevel = 0;

    MeshData mesh;
    AddWall(mesh, outer, halfDepth, bevel, pieces);
    // Without a border the inner contour is empty, and this adds no vertices.
    AddWall(mesh, inner, halfDepth, bevel, pieces);
    for (const float side : {-1.0f, 1.0f}) AddFace(mesh, outer, inner, bevel, side * halfDepth, side);
    return mesh;
}

MeshData BuildSheet(const Shape& shape, const Fineness& fineness) {
    const Contour outer = TraceContour(shape.points, true, shape.smooth, fineness);
    MeshData mesh;
    AddFace(mesh, outer, shape.border > 0 ? InnerEdge(outer, shape.border) : Contour(), 0, 0, 1);
    // Swaps y and z to lay the sheet flat: the outline point (2, 3) ends up at (2, 0, 3).
    mesh.ApplyMatrix(Mat4(Vec4(1, 0, 0, 0), Vec4(0, 0, 1, 0), Vec4(0, 1, 0, 0), Vec4(0, 0, 0, 1)));
    return mesh;
}

} // namespace pimlet::shapes
