/*
 * Builds and joins meshes held as parallel vectors, where one index stands for the same vertex
 * throughout. Winding follows from the vertex normals when a triangle is added, so builders can
 * pass corners in either direction; Append then keeps it right under any matrix that mirrors.
 */
#include "engine/content/shapes/mesh_data.h"

#include <utility>

namespace pimlet {

Bounds MeshData::ComputeBounds() const {
    Bounds bounds;
    for (const Vec3& position : positions) bounds.Include(position);
    return bounds;
}

uint32_t MeshData::AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    colors.push_back(Color::White());
    return static_cast<uint32_t>(positions.size() - 1);
}

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 ab = positions[b] - positions[a];
    const Vec3 ac = positions[c] - positions[a];
    const Vec3 facing = glm::cross(ab, ac);
    const float longest = glm::max(glm::dot(ab, ab), glm::dot(ac, ac));
    // Both sides grow with the square of the size, so tiny meshes lose no more triangles than
    // large ones.
    if (glm::length(facing) <= longest * 1e-5f) return;
    if (glm::dot(facing, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

// The corners go round the edge. Where two of them coincide, as at a pole, one triangle is dropped
// and the other remains.
void MeshData::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void MeshData::ApplyMatrix(const Mat4& matrix) {
    // A separate mesh is needed because Append reads `other` while its own vectors grow.
    MeshData moved;
    moved.Append(*this, matrix);
    *this = std::move(moved);
}

void MeshData::Append(const MeshData& other, const Mat4& matrix) {
    const auto first = static_cast<uint32_t>(positions.size());
    const Mat3 linear(matrix);
    const bool mirrors = glm::determinant(linear) < 0;
    // The cofactors turn normals as the inverse transpose does, and also when an axis is scaled to nothing.
    const Mat3 cofactors(glm::cross(linear[1], linear[2]), glm::cross(linear[2], linear[0]),
                         glm::cross(linear[0], linear[1]));

    for (const Vec3& position : other.positions) positions.emplace_back(matrix * Vec4(position, 1));
    for (const Vec3& normal : other.normals) {
        // For a mirroring matrix the cofactors point the normal backwards, so it is negated first.
        const Vec3 turned = cofactors * (mirrors ? -normal : normal);
        const float length = glm::length(turned);
        normals.push_back(length > 0 ? turned / length : normal);
    }
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    if (!skin.empty() || !other.skin.empty()) {
        // If only one mesh has a skin, the other's vertices get default entries, so the skin stays
        // as long as the positions.
        skin.resize(first);
        skin.insert(skin.end(), other.skin.begin(), other.skin.end());
        skin.resize(positions.size());
    }
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(first + other.indices[i]);
        indices.push_back(first + other.indices[i + (mirrors ? 2 : 1)]);
        indices.push_back(first + other.indices[i + (mirrors ? 1 : 2)]);
    }
}

} // namespace pimlet
