/*
 * Turns pointer events on the touch HUD into axes and buttons of the input map. The stick holds
 * its axes until the finger moves or leaves, the action button follows press and release, and the
 * look pad gathers drags and passes them on once per update. Each OnDisable resets what its
 * control feeds.
 */
#include "ui/hud/touch/touch_controls.h"

#include "engine/canvas/canvas.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"

namespace pimlet {
namespace {

void SetAxes(TouchAxis horizontal, TouchAxis vertical, Vec2 value) {
    Input::SetTouchAxis(horizontal, value.x);
    Input::SetTouchAxis(vertical, value.y);
}

} // namespace

TouchStick::TouchStick() {
    PointerDown.Connect(this, &TouchStick::Grab);
    Dragged.Connect(this, &TouchStick::Tilt);
    PointerUp.Connect(this, [this](const PointerEvent& event) {
        if (event.pointer == m_finger) Release();
    });
}

void TouchStick::Describe(Fields& fields) {
    fields.Required("base", m_base).Required("knob", m_knob)("reach", m_reach);
}

void TouchStick::Grab(const PointerEvent& event) {
    // The first finger keeps the stick; others are ignored until it lets go.
    if (m_finger) return;
    m_finger = event.pointer;
    m_restPosition = m_base->position;
    m_base->position += m_base->FromScreen(event.position);
}

void TouchStick::Tilt(const PointerEvent& event) {
    if (event.pointer != m_finger) return;
    // With a reach of 100, a finger 150 units to the right leaves the knob at 100 and the axis at
    // 1.
    m_knob->position = ClampLength(m_base->FromScreen(event.position), m_reach);
    SetAxes(TouchAxis::Horizontal, TouchAxis::Vertical, m_knob->position / m_reach);
}

void TouchStick::Release() {
    // Without a finger there is nothing to undo, and m_restPosition may never have been set.
    if (!std::exchange(m_finger, std::nullopt)) return;
    m_base->position = m_restPosition;
    m_knob->position = {};
    SetAxes(TouchAxis::Horizontal, TouchAxis::Vertical, {});
}

TouchActionButton::TouchActionButton() {
    navigation.mode = Navigation::Mode::None;
    PointerDown.Connect(this, [this](const PointerEvent&) { Input::SetTouchButton(m_button, IsUsable()); });
    PointerUp.Connect(this, [this](const PointerEvent&) { Input::SetTouchButton(m_button, false); });
}

void TouchActionButton::Describe(Fields& fields) {
    Control::Describe(fields);
    fields.Required("button", m_button);
}

void TouchActionButton::OnDisable() {
    // A button hidden under the finger must not stay held in the input map.
    if (IsPressed()) Input::SetTouchButton(m_button, false);
    Control::OnDisable();
}

TouchLookPad::TouchLookPad() {
    // With m_scale at 0.12 and an overlay scale of 2, a drag of 20 pixels adds 1.2.
    Dragged.Connect(this,
                    [this](const PointerEvent& event) { m_pending += event.delta / Canvas::OverlayScale() * m_scale; });
}

void TouchLookPad::Describe(Fields& fields) {
    fields("scale", m_scale);
}

void TouchLookPad::OnUpdate() {
    // Taking the sum also empties it, so an update without a drag sends zero and the camera stops.
    SetAxes(TouchAxis::CameraHorizontal, TouchAxis::CameraVertical, std::exchange(m_pending, {}));
}

void TouchLookPad::OnDisable() {
    m_pending = {};
    SetAxes(TouchAxis::CameraHorizontal, TouchAxis::CameraVertical, {});
}

} // namespace pimlet
