// Draws the canvases' triangle lists, in the world or over the finished picture.
#pragma once

#include "engine/render/flat_drawing.h"
#include "engine/render/gpu/device.h"
#include "engine/render/scene_view.h"

namespace pimlet {

// Its vectors are filled and emptied within one DrawWorld or DrawOverlays call, so nothing carries
// over between calls except the GL buffers.
class FlatPass {
public:
    explicit FlatPass(Device& device);

    // In the order to draw them.
    static std::vector<const WorldFlat*> InView(const std::vector<WorldFlat>& flats, const SceneView& view);

    void DrawWorld(const std::vector<const WorldFlat*>& flats, const SceneView& view);
    void DrawOverlays(const FlatFrame& frame);

private:
    struct Vertex {
        // Must stay first, as the attribute offsets assume it starts at 0.
        FlatVertex flat;
        Vec3 placed;
    };
    struct Run {
        // Points into the caller's list, which must stay unchanged until Flush.
        const FlatBatch* look = nullptr;
        bool depthTest = false;
        // Counted in indices, not bytes, from the start of m_indices.
        size_t firstIndex = 0;
        size_t indexCount = 0;
    };

    void Add(const FlatDrawList& list, const Mat4& placement, bool depthTest);
    void Flush(const Mat4& toScreen, bool inWorld);

    Device& m_device;
    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<Run> m_runs;
    GlName m_vertexArray{GlKind::VertexArray};
    GlName m_vertexBuffer{GlKind::Buffer};
    GlName m_indexBuffer{GlKind::Buffer};
};

} // namespace pimlet
