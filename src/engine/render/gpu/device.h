// What all the passes share: shaders, counters, and the view's uniform block.
#pragma once

#include "engine/render/gpu/shader_program.h"
#include "engine/render/render_stats.h"

namespace pimlet {

// Laid out as the View block of content/shaders/common/view.glsl, which explains the fields.
struct ViewUniforms {
    static constexpr size_t MAX_LIGHTS = 8;
    static constexpr size_t MAX_SHADOWED_LIGHTS = 4;

    Mat4 viewProjection, toStillShadow, toMovingShadow, toVolume;
    Vec4 eye, toSun, sunColor, skyLight, groundLight, zenithColor, horizonColor, hazeColor, haze;
    Vec4 shadow, heightMap, volumeAbove, volumeBelow, lightCount;
    std::array<Vec4, MAX_LIGHTS> lightPlace, lightAim, lightColor;
    std::array<Vec4, MAX_SHADOWED_LIGHTS> lightShadow;
    std::array<Mat4, MAX_SHADOWED_LIGHTS> toLightShadow;
};

class Device {
public:
    Device();

    void SetView(const ViewUniforms& uniforms);

    // Uses the fragment shader over the whole target, with no depth test and no blending. Null if it is broken.
    const ShaderProgram* BeginScreenPass(const std::string& fragment, const std::string& defines = {});
    void DrawScreen();
    // Draws from the bound vertex array, and counts it.
    void DrawTriangles(size_t firstIndex, size_t indexCount, size_t instances = 1);

    ShaderLibrary shaders;
    RenderStats stats;
    bool isRehearsal = false; // draw calls are counted, but not made
    Texture white{1, 1};
    const bool hasFloatTargets;

private:
    GlName m_viewBuffer{GlKind::Buffer};
    GlName m_noVertices{GlKind::VertexArray};
};

} // namespace pimlet
