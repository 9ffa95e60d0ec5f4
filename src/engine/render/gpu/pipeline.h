// The order of the passes that make a picture: shadows, opaque meshes, sky, blended meshes, canvases in the world,
// bloom, tone mapping, and canvases on top.
#pragma once

#include "engine/render/gpu/bloom_pass.h"
#include "engine/render/gpu/flat_pass.h"
#include "engine/render/gpu/shadow_pass.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"

namespace pimlet {

class Pipeline {
public:
    Pipeline();

    // Without a view the canvases are drawn over black.
    void DrawToScreen(const SceneView* view, const FlatFrame& flats, DrawMode mode);
    void DrawToTexture(const SceneView& view, RenderTexture& texture);

    RenderStats& Stats() { return m_device.stats; }

private:
    GLenum PictureFormat() const { return m_device.hasFloatTargets ? GL_RGBA16F : GL_SRGB8_ALPHA8; }
    void DrawScene(const SceneView& view, const FrameTarget& picture, RenderQuality quality, int canvasTriangles = 0);
    void DrawSky(const SceneView& view);
    void Finish(const FrameTarget& picture, const std::string& defines, float vignette);

    Device m_device;
    MeshPass m_meshes{m_device};
    ShadowPass m_shadows{m_device, m_meshes};
    FlatPass m_flats{m_device};
    BloomPass m_bloom{m_device};
    TexturePtr m_noise;
    FrameTarget m_picture;
    int m_pictureSamples = 0;
};

} // namespace pimlet
