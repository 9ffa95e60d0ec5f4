/*
 * Gathers flat lists into one vertex and index buffer, then draws them in as few calls as their
 * order allows. DrawWorld and DrawOverlays both call Add for each list and then Flush, which
 * uploads, draws and empties the shared vectors. World flats should come from InView, which leaves
 * out the unseen and sorts the rest, since Add keeps the order it is given.
 */
#include "engine/render/gpu/flat_pass.h"

#include "engine/render/frustum.h"
#include "engine/render/gpu/gl_offset.h"
#include "engine/render/gpu/gpu_texture.h"

namespace pimlet {
namespace {

bool LookAlike(const FlatBatch& a, const FlatBatch& b) {
    return a.shader == b.shader && a.texture == b.texture && a.texture2 == b.texture2;
}

Bounds WorldBounds(const WorldFlat& flat) {
    Bounds bounds;
    for (const FlatVertex& vertex : flat.list->vertices) bounds.Include(Vec3{vertex.position, 0});
    return bounds.Transformed(flat.toWorld);
}

} // namespace

FlatPass::FlatPass(Device& device) : m_device(device) {
    glBindVertexArray(m_vertexArray.Id());
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer.Id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer.Id());
    GLuint attribute = 0;
    const auto add = [&](int size, GLenum type, size_t offset) {
        glEnableVertexAttribArray(attribute);
        // The attribute numbers follow the order of the calls below, so they must match the inputs
        // of flat.vert. GL_TRUE turns colour bytes into 0 to 1 and does nothing to floats. Offsets
        // within FlatVertex hold for Vertex too, because `flat` is its first member.
        glVertexAttribPointer(attribute++, size, type, GL_TRUE, sizeof(Vertex), GlOffset(offset));
    };
    add(2, GL_FLOAT, offsetof(FlatVertex, position));
    add(2, GL_FLOAT, offsetof(FlatVertex, uv));
    add(4, GL_UNSIGNED_BYTE, offsetof(FlatVertex, color));
    add(4, GL_UNSIGNED_BYTE, offsetof(FlatVertex, color2));
    add(4, GL_FLOAT, offsetof(FlatVertex, params));
    add(4, GL_FLOAT, offsetof(FlatVertex, params2));
    add(4, GL_FLOAT, offsetof(FlatVertex, clip));
    add(3, GL_FLOAT, offsetof(Vertex, placed));
}

void FlatPass::Add(const FlatDrawList& list, const Mat4& placement, bool depthTest) {
    const auto firstVertex = static_cast<uint32_t>(m_vertices.size());
    for (const FlatVertex& vertex : list.vertices) {
        // Placing vertices here, not in a uniform, lets lists with different transforms share a
        // draw call.
        m_vertices.push_back({vertex, placement * Vec4{vertex.position, 0, 1}});
    }
    for (const FlatBatch& batch : list.batches) {
        // A batch joins only the run just before it. Joining an earlier one would change what is
        // drawn over what.
        if (m_runs.empty() || m_runs.back().depthTest != depthTest || !LookAlike(*m_runs.back().look, batch)) {
            m_runs.push_back({&batch, depthTest, m_indices.size()});
        }
        for (uint32_t i = 0; i < batch.indexCount; ++i) {
            // Indices count from the start of their own list. After 100 earlier vertices, index 2
            // becomes 102.
            m_indices.push_back(firstVertex + list.indices[batch.firstIndex + i]);
        }
        m_runs.back().indexCount += batch.indexCount;
    }
}

void FlatPass::Flush(const Mat4& toScreen, bool inWorld) {
    glBindVertexArray(m_vertexArray.Id());
    // The vertex array remembers the index buffer but not the GL_ARRAY_BUFFER binding, so this one
    // must be bound again before the upload.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer.Id());
    glBufferData(GL_ARRAY_BUFFER, m_vertices.size() * sizeof(Vertex), m_vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, m_indices.size() * sizeof(uint32_t), m_indices.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Lettering often lies right on its board.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);

    for (const Run& run : m_runs) {
        const ShaderProgram* program = m_device.shaders.Use({"flat.vert", "flat.frag", run.look->shader});
        // A broken shader costs its own run and no other.
        if (!program) continue;
        program->Set("u_toScreen", toScreen);
        program->Set("u_inWorld", inWorld ? 1.0f : 0.0f);
        BindTexture(UNIT_MAIN, GpuTexture::Of(run.look->texture ? *run.look->texture : m_device.white));
        BindTexture(UNIT_SECOND, GpuTexture::Of(run.look->texture2 ? *run.look->texture2 : m_device.white));
        run.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        m_device.DrawTriangles(run.firstIndex, run.indexCount);
    }
    m_vertices.clear();
    m_indices.clear();
    m_runs.clear();
}

std::vector<const WorldFlat*> FlatPass::InView(const std::vector<WorldFlat>& flats, const SceneView& view) {
    const Frustum frustum(view.ViewProjection());
    std::vector<const WorldFlat*> visible;
    for (const WorldFlat& flat : flats) {
        if ((view.layerMask >> flat.layer & 1) && frustum.Touches(WorldBounds(flat))) visible.push_back(&flat);
    }
    std::ranges::stable_sort(visible, {}, [&](const WorldFlat* flat) {
        // Distance is measured to the flat's origin and negated, so that of two with equal order,
        // one 10 away (-100) comes before one 4 away (-16).
        return std::pair(flat->sortOrder, -DistanceSq(flat->toWorld[3], view.eye));
    });
    return visible;
}

void FlatPass::DrawWorld(const std::vector<const WorldFlat*>& flats, const SceneView& view) {
    for (const WorldFlat* flat : flats) Add(*flat->list, flat->toWorld, flat->depthTest);
    Flush(view.ViewProjection(), true);
}

void FlatPass::DrawOverlays(const FlatFrame& frame) {
    for (const FlatDrawList* list : frame.overlays) Add(*list, Mat4{1}, false);
    // Maps pixels from the bottom left straight to the screen, so the overlays need no placement
    // of their own.
    Flush(glm::ortho<float>(0, frame.screenSize.x, 0, frame.screenSize.y), false);
}

} // namespace pimlet
