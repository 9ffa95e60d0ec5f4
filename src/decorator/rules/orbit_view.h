// Where the editor's camera stands: on an orbit round a pivot, in the room's own space and within its limits.
#pragma once

#include <optional>

#include "engine/base/bounds.h"

namespace pimlet {

class OrbitView {
public:
    static constexpr float VIEW_FOV = 75;

    explicit OrbitView(const Bounds& room);

    void ResetView();
    void Turn(float yaw, float pitch);
    void Zoom(float distanceFactor);
    // Right, up and forward as the viewer sees them, with forward level.
    void Move(Vec3 metres);
    // Makes the room follow a pointer that moved by this share of the screen's height.
    void Drag(Vec2 share);
    void Focus(Vec3 point);
    void ToggleTopView();

    float Yaw() const { return m_yaw; }
    float Pitch() const { return m_pitch; }
    float Distance() const { return m_distance; }
    Quat Rotation() const { return FromEuler(m_pitch, m_yaw, 0); }
    Vec3 Position() const { return m_pivot - Rotation() * FORWARD * m_distance; }

    // From the camera to the farthest corner of the room.
    float GetRoomFarDistance() const;

private:
    void ClampPivot();

    Bounds m_room;
    Vec3 m_pivot;
    float m_yaw = 0;
    float m_pitch = 0;
    float m_distance = 0;
    std::optional<float> m_pitchBeforeTopView;
};

} // namespace pimlet
