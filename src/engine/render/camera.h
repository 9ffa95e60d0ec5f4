// A view of the world. Of the enabled cameras, the one with the highest priority draws the screen; any camera can
// draw into a texture on demand.
#pragma once

#include <memory>
#include <optional>

#include "engine/base/bounds.h"
#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace pimlet {

class RenderTexture;

class Camera : public Component {
public:
    // Null when no camera is enabled. Among equal priorities, the last one enabled.
    static Camera* Main();

    void Describe(Fields& fields) override;

    // From the bottom of the picture to its top, in degrees.
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float NearClip() const { return m_nearClip; }
    void SetNearClip(float distance) { m_nearClip = distance; }
    float FarClip() const { return m_farClip; }
    void SetFarClip(float distance) { m_farClip = distance; }
    int Priority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }
    LayerMask Layers() const { return m_layers; }
    void SetLayers(LayerMask layers) { m_layers = layers; }

    // A plain colour, which may be transparent, in place of the sky.
    const std::optional<Color>& Background() const { return m_background; }
    void SetBackground(std::optional<Color> color) { m_background = color; }

    // For a studio shot: this even light and the Light components, in place of the sun, its shadows and the haze.
    const std::optional<Color>& FlatAmbient() const { return m_flatAmbient; }
    void SetFlatAmbient(std::optional<Color> color) { m_flatAmbient = color; }

    // The screen's width over its height.
    static float Aspect();
    Mat4 ViewMatrix() const;
    Mat4 Projection(float aspect) const;
    Mat4 ViewProjection() const { return Projection(Aspect()) * ViewMatrix(); }

    // Screen points are pixels from the bottom left, and viewport points run from 0 to 1. In both, z is the distance
    // in front of the camera, and is negative behind it.
    Vec3 WorldToViewport(Vec3 world) const;
    Vec3 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec3 screen) const;
    // Starts on the near plane.
    Ray ScreenRay(Vec2 screen) const;

    // Draws the world as it is at this moment, so the subject may be removed at once. The pixels are there by the
    // time anything that shows the texture is drawn.
    void RenderTo(const std::shared_ptr<RenderTexture>& texture) const;

private:
    void OnEnable() override;
    void OnDisable() override;

    float m_fieldOfView = 60;
    float m_nearClip = 0.2f;
    float m_farClip = 2000;
    int m_priority = 0;
    LayerMask m_layers = LayerMask::All();
    std::optional<Color> m_background;
    std::optional<Color> m_flatAmbient;
};

} // namespace pimlet
