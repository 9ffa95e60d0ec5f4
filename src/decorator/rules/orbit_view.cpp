/*
 * Moves a camera round a pivot by changing the pivot, a yaw, a pitch and a distance, from which
 * Position is computed. Move, Drag and Focus shift the pivot and go through ClampPivot, which
 * keeps it near the room. Turn, Zoom and ToggleTopView change the angles and the distance within
 * their limits.
 */
#include "decorator/rules/orbit_view.h"

#include <utility>

namespace pimlet {
namespace {

constexpr float VIEW_PIVOT_HEIGHT = 0.4f;
constexpr float VIEW_START_PITCH = 55, VIEW_MIN_PITCH = 10, VIEW_MAX_PITCH = 85;
constexpr float VIEW_START_DISTANCE = 1.15f; // times the room's longer side
constexpr float VIEW_MIN_DISTANCE = 1.5f, VIEW_MAX_DISTANCE = 14, FOCUS_DISTANCE = 4;
constexpr float PIVOT_MARGIN = 2, PIVOT_MIN_HEIGHT = -1, PIVOT_MAX_HEIGHT = 4;
constexpr float MIN_FORESHORTENING = 0.4f;
// The narrowest window in which the start view shows the whole room.
constexpr float FULL_VIEW_ASPECT = 1;

} // namespace

OrbitView::OrbitView(const Bounds& room, float aspect) : m_room(room), m_aspect(aspect) {
    ResetView();
}

void OrbitView::ResetView() {
    m_pitchBeforeTopView.reset();
    m_pivot = Horizontal(m_room.Center()) + UP * VIEW_PIVOT_HEIGHT;
    m_viewYaw = 0;
    m_viewPitch = VIEW_START_PITCH;
    m_viewDistance = std::max(m_room.Size().x, m_room.Size().z) * NarrowWindowFactor();
    // Zoom multiplies the distance set above and applies the limits: a room 6 m long starts at 6 *
    // 1.15 = 6.9 m in a wide window.
    Zoom(VIEW_START_DISTANCE);
}

// The view's width shrinks with the aspect, and standing back by as much keeps it.
float OrbitView::NarrowWindowFactor() const {
    // An aspect of 0.5 doubles the distance, and one of 1 or more leaves it alone. Zero must not
    // reach the division.
    return m_aspect > 0 ? std::max(1.0f, FULL_VIEW_ASPECT / m_aspect) : 1.0f;
}

void OrbitView::Turn(float yaw, float pitch) {
    m_viewYaw = Repeat(m_viewYaw + yaw, 360);
    m_viewPitch = std::clamp(m_viewPitch + pitch, VIEW_MIN_PITCH, VIEW_MAX_PITCH);
}

void OrbitView::Zoom(float distanceFactor) {
    m_viewDistance =
        std::clamp(m_viewDistance * distanceFactor, VIEW_MIN_DISTANCE, VIEW_MAX_DISTANCE * NarrowWindowFactor());
}

void OrbitView::Move(Vec3 metres) {
    m_pivot += FromYaw(m_viewYaw) * metres;
    ClampPivot();
}

void OrbitView::Drag(Vec2 share) {
    // The height that the view covers at the pivot, about 6.1 m from 4 m away.
    const float viewHeight = m_viewDistance * 2 * std::tan(Radians(VIEW_FOV / 2));
    // The floor looks shorter when seen at a slant, so a vertical drag has to move farther to keep
    // up. The lower bound limits this to 2.5 times when the view is nearly level.
    const float foreshortening = std::max(std::sin(Radians(m_viewPitch)), MIN_FORESHORTENING);
    // The pivot moves against the pointer, which makes the room follow it.
    Move(Vec3{share.x, 0, share.y / foreshortening} * -viewHeight);
}

void OrbitView::Focus(Vec3 point) {
    m_pivot = point;
    ClampPivot();
    // Comes closer from beyond 4 m, but never backs away.
    m_viewDistance = std::min(m_viewDistance, FOCUS_DISTANCE);
}

void OrbitView::ToggleTopView() {
    if (m_pitchBeforeTopView) {
        m_viewPitch = *std::exchange(m_pitchBeforeTopView, std::nullopt);
    } else {
        m_pitchBeforeTopView = std::exchange(m_viewPitch, VIEW_MAX_PITCH);
    }
}

float OrbitView::GetRoomFarDistance() const {
    // On each axis the farthest corner lies half the room's size beyond the distance to its
    // middle.
    return glm::length(glm::abs(Position() - m_room.Center()) + m_room.Extents());
}

void OrbitView::ClampPivot() {
    const float height = std::clamp(m_pivot.y, PIVOT_MIN_HEIGHT, PIVOT_MAX_HEIGHT);
    m_pivot = Horizontal(m_room.Expanded(PIVOT_MARGIN).ClosestPoint(m_pivot)) + UP * height;
}

} // namespace pimlet
