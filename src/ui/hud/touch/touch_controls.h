// The stick, the buttons and the camera pad of the touch HUD. Each feeds an element of the input map's touch
// controller, and lets go of it when it is hidden.
#pragma once

#include "engine/canvas/controls/control.h"

namespace pimlet {

// Its whole rectangle takes the finger, and the base jumps to where that lands.
class TouchStick : public PointerTarget {
public:
    TouchStick();

    void Describe(Fields& fields) override;

private:
    void OnDisable() override { Release(); }
    void Grab(const PointerEvent& event);
    void Tilt(const PointerEvent& event);
    void Release();

    Ref<Widget> m_base, m_knob;
    float m_reach = 100;

    std::optional<int> m_finger;
    Vec2 m_restPosition;
};

class TouchActionButton : public Control {
public:
    TouchActionButton();

    void Describe(Fields& fields) override;

private:
    void OnDisable() override;

    TouchButton m_button = TouchButton::Jump;
};

// Turns the camera as far as a finger drags over it.
class TouchLookPad : public PointerTarget {
public:
    TouchLookPad();

    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;
    void OnDisable() override;

    float m_scale = 0.12f; // from canvas units to the camera axes
    Vec2 m_pending;
};

} // namespace pimlet
