// The graphics card's copy of one section of a Mesh at one level of detail.
#pragma once

#include "engine/render/gpu/gl_name.h"
#include "engine/render/mesh.h"

namespace pimlet {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Color color;
    std::array<uint8_t, 4> skin{};

    static MeshVertex From(const MeshData& data, size_t index);
};

// What differs between the copies that one call draws.
struct MeshInstance {
    std::array<Vec4, 3> rows{Vec4{1, 0, 0, 0}, Vec4{0, 1, 0, 0}, Vec4{0, 0, 1, 0}};
    Vec4 tint{1};
    float firstBone = 0;
};

struct GpuMesh {
    // Uploads the data if it has changed.
    static const GpuMesh& Of(Mesh& mesh, int section, Detail detail);

    // Points the vertex array at the two buffers, and leaves all three bound.
    void Attach();
    // Binds the vertex array, with instances read from `buffer` starting at number `first`.
    void Bind(GLuint buffer, size_t first) const;

    GlName vertexArray;
    GlName vertices;
    GlName indices;
    size_t indexCount = 0;
    uint64_t version = 0;
};

} // namespace pimlet
