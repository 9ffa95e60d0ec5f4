/*
 * Holds the GL state that passes share and counts their triangles, even in a rehearsal, when the
 * draw calls themselves are left out. Building a Device needs a current GL context.
 */
#include "engine/render/gpu/device.h"

#include "engine/render/gpu/gl_offset.h"

namespace pimlet {

Device::Device()
    : hasFloatTargets(epoxy_has_gl_extension("GL_EXT_color_buffer_float") ||
                      epoxy_has_gl_extension("GL_EXT_color_buffer_half_float")) {
    white.SetPixel(0, 0, glm::u8vec4{255});
}

void Device::SetView(const ViewUniforms& uniforms) {
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_viewBuffer.Id());
    // Fresh storage for each view leaves draws already issued with the old values.
    glBufferData(GL_UNIFORM_BUFFER, sizeof uniforms, &uniforms, GL_STREAM_DRAW);
}

const ShaderProgram* Device::BeginScreenPass(const std::string& fragment, const std::string& defines) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return shaders.Use({.vertex = "screen.vert", .fragment = fragment, .defines = defines});
}

void Device::DrawScreen() {
    // The array has no attributes, so the vertex shader must place the three corners itself.
    glBindVertexArray(m_noVertices.Id());
    if (!isRehearsal) glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.Count(1);
}

void Device::DrawTriangles(size_t firstIndex, size_t indexCount, size_t instances) {
    const void* start = GlOffset(firstIndex * sizeof(uint32_t));
    if (!isRehearsal) glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, start, instances);
    // 36 indices in 10 instances count as 120 triangles.
    stats.Count(indexCount / 3 * instances);
}

} // namespace pimlet
