// Shadows, and the darkening where things meet. The scenery's maps cover the whole neighbourhood and are
// kept from frame to frame. Only a small map, of what moves near the camera, is drawn each time.
#pragma once

#include "engine/render/gpu/frame_target.h"
#include "engine/render/gpu/mesh_pass.h"

namespace pimlet {

class ShadowPass {
public:
    ShadowPass(Device& device, MeshPass& meshes);

    // Brings the maps up to date, and says in `uniforms` how to read them.
    void Update(const SceneView& view, RenderQuality quality, ViewUniforms& uniforms);
    void BindMaps() const;

private:
    struct Baked {
        Vec3 center;
        Vec3 eye;
        Vec3 toSun;
        uint64_t sceneryVersion = 0;
        RenderQuality quality = RenderQuality::Low;
    };

    bool IsStale(const SceneView& view, RenderQuality quality) const;
    void Bake(const SceneView& view, RenderQuality quality);
    void BakeHeights(const SceneView& view, int size);
    void DrawCasters(const SceneView& view, const FrameTarget& target, const Mat4& viewProjection, Casters casters,
                     std::optional<IVec2> lampCorner = {});
    void DrawLampShadows(const SceneView& view, ViewUniforms& uniforms);

    Device& m_device;
    MeshPass& m_meshes;
    std::optional<Baked> m_baked;
    FrameTarget m_still;
    FrameTarget m_moving;
    FrameTarget m_lamps;
    FrameTarget m_heights;
    Mat4 m_stillViewProjection{1};
};

} // namespace pimlet
