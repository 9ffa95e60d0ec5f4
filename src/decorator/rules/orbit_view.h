// Where the editor's camera stands: on an orbit round a pivot, in the room's own space and within its limits.
#pragma once

#include <optional>

#include "engine/base/bounds.h"

namespace pimlet {

class OrbitView {
public:
    static constexpr float VIEW_FOV = 75;

    static constexpr float WIDE_ASPECT = 16.0f / 9;

    // The aspect is the window's width over its height.
    explicit OrbitView(const Bounds& room, float aspect = WIDE_ASPECT);

    // A window narrower than tall shows less of the room's width, so the start stands back, and zooming out may too.
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetView();
    void Turn(float yaw, float pitch);
    void Zoom(float distanceFactor);
    // Right, up and forward as the viewer sees them, with forward level.
    void Move(Vec3 metres);
    // Makes the room follow a pointer that moved by this share of the screen's height.
    void Drag(Vec2 share);
    void Focus(Vec3 point);
    void ToggleTopView();

    float Yaw() const { return m_viewYaw; }
    float Pitch() const { return m_viewPitch; }
    float Distance() const { return m_viewDistance; }
    Quat Rotation() const { return FromEuler(m_viewPitch, m_viewYaw, 0); }
    Vec3 Position() const { return m_pivot - Rotation() * FORWARD * m_viewDistance; }

    // From the camera to the farthest corner of the room.
    float GetRoomFarDistance() const;

private:
    void ClampPivot();
    float NarrowWindowFactor() const;

    Bounds m_room;
    Vec3 m_pivot;
    float m_viewYaw = 0;
    float m_viewPitch = 0;
    float m_viewDistance = 0;
    float m_aspect;
    std::optional<float> m_pitchBeforeTopView;
};

} // namespace pimlet
