// The vertices of everything that stands still, already placed in the world, in one buffer. A view lists the
// triangles that it wants from it, so each piece keeps its own culling and detail while a material is one draw call.
#pragma once

#include <unordered_map>

#include "engine/render/gpu/gpu_mesh.h"
#include "engine/render/scene_view.h"

namespace pimlet {

class SceneryPool {
public:
    SceneryPool();

    // Empties the pool when the scenery that filled it has gone.
    void ForgetBefore(uint32_t firstStillId);

    // A section's indices into the pool. Its vertices are added when it is first asked for.
    const std::vector<uint32_t>& Indices(const Drawable& drawable, int section, Detail detail);

    // Sends new vertices, and the triangles to draw next, to the graphics card.
    const GpuMesh& Upload(const std::vector<uint32_t>& indices);

private:
    void Grow(size_t capacity);

    GpuMesh m_mesh;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_sections;
    std::vector<MeshVertex> m_pending;
    size_t m_uploaded = 0;
    size_t m_capacity = 0;
    uint32_t m_firstStillId = 0;
};

} // namespace pimlet
