// Triangles in memory, as shape recipes make them and as the renderer and the physics take them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/bounds.h"
#include "engine/base/color.h"
#include "engine/base/math.h"

namespace pimlet {

// The two bones that move a vertex, as indices into its recipe's bone names.
struct VertexSkin {
    uint8_t boneA = 0;
    uint8_t boneB = 0;
    float weightB = 0;
};

// For a triangle a, b, c, cross(b - a, c - a) points out of its front: seen from there it runs clockwise.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;    // as the palette gives them
    std::vector<VertexSkin> skin; // empty unless bones move the mesh
    std::vector<uint32_t> indices;

    bool IsEmpty() const { return indices.empty(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    Bounds ComputeBounds() const;

    // Adds a white vertex and returns its index.
    uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv = {0, 0});
    // Adds a triangle that faces the way its vertices' normals do. One without area is left out.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    // Both keep the fronts outside when the matrix mirrors.
    void ApplyMatrix(const Mat4& matrix);
    void Append(const MeshData& other, const Mat4& matrix = Mat4(1));
};

} // namespace pimlet
