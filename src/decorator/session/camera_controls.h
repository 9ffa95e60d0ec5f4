// Steers the editor's view by keys, the right and middle buttons, the wheel, two fingers, or the gamepad.
#pragma once

#include "decorator/rules/orbit_view.h"

namespace pimlet {

class CameraControls {
public:
    static constexpr float PAD_LOOK_DEAD_ZONE = 0.2f;

    explicit CameraControls(OrbitView& view) : m_view(view) {}

    // True when the right button was let go without having turned the view.
    bool UpdateMouseOrbit();
    void UpdateMouseAndKeys(float wheel);
    void UpdateFingers();
    void UpdateGamepad(bool triggersZoom);

private:
    void Orbit(Vec2 pixels);

    OrbitView& m_view;
    std::optional<Vec2> m_orbitPressPosition; // until the press has become an orbit
    std::optional<Vec2> m_orbitLastPosition, m_panLastPosition;
};

} // namespace pimlet
