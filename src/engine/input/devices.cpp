/*
 * Turns queued input events into one frame's state of controls, mouse, touches and text.
 * BeginFrame clears what belonged to the frame before, then feeds the queue to the Apply overloads
 * in order. An overload that returns false keeps its event at the front, so that a click and a
 * later mouse move, or two quick taps of a key, fall into different frames. ActionValue then reads
 * the result.
 */
#include "engine/input/devices.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pimlet {
namespace {

// Worn sticks rest a little off centre. That must neither turn the camera nor take the prompts from the keyboard.
constexpr float STICK_DEAD_ZONE = 0.1f;
constexpr float DELIBERATE_TILT = 0.3f;

// The other axis of the same stick; a trigger has none.
std::optional<InputElement> PartnerAxis(InputElement axis) {
    if (axis.index >= static_cast<uint8_t>(PadAxis::LeftTrigger)) return std::nullopt;
    // Flipping the lowest bit pairs 0 with 1 and 2 with 3, so a stick's two axes must be
    // neighbours that begin at an even index.
    return static_cast<PadAxis>(axis.index ^ 1);
}

} // namespace

void InputDevices::BeginFrame(bool textFocus) {
    ForgetLastFrame();
    // The first refused event holds back all behind it, which keeps their order. It goes through
    // in a later frame, once ForgetLastFrame has cleared the state that blocked it.
    while (!m_queue.empty() && std::visit([this](const auto& event) { return Apply(event); }, m_queue.front())) {
        m_queue.pop_front();
    }
    for (Control& control : m_controls) {
        const bool isHeldKey = control.element.controller == ControllerType::Keyboard && control.value != 0;
        // A key held while text has the focus stays typed until it goes up, so that leaving a text
        // field with the key still down does not start an action.
        control.typed = isHeldKey && (textFocus || control.typed);
    }
}

void InputDevices::ForgetLastFrame() {
    m_changes = {};
    for (Control& control : m_controls) {
        control.pressed = false;
        // A release that Apply put off comes due here: the frame of the tap read 1, this one reads
        // 0 with released set.
        control.released = std::exchange(control.releaseDue, false);
        if (control.released) control.value = 0;
    }
    std::erase_if(m_touches, [](const Touch& touch) { return touch.phase == TouchPhase::Ended; });
    for (Touch& touch : m_touches) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = {};
    }
}

float InputDevices::ActionValue(InputElement element) const {
    if (element == MouseAxis::X) return m_changes.mouseDelta.x;
    if (element == MouseAxis::Y) return m_changes.mouseDelta.y;
    if (element == MouseAxis::Wheel) return m_changes.wheel;
    if (!IsOn(element)) return 0;

    const bool hasDeadZone = element.isAxis && element.controller == ControllerType::Joystick;
    float strongest = 0;
    for (const Control& control : m_controls) {
        if (control.element != element || control.typed) continue;
        const float value = hasDeadZone ? PastDeadZone(control) : control.value;
        if (std::abs(value) > std::abs(strongest)) strongest = value;
    }
    return strongest;
}

// The zone is round, so that a stick held nearly straight does not snap to the axis.
float InputDevices::PastDeadZone(const Control& axis) const {
    float across = 0;
    for (const Control& other : m_controls) {
        if (other.device == axis.device && other.element == PartnerAxis(axis.element)) across = other.value;
    }
    // With 0.08 here and 0.09 across, the tilt is about 0.12 and 0.08 is returned unscaled; with
    // nothing across, the result is 0.
    return std::hypot(axis.value, across) > STICK_DEAD_ZONE ? axis.value : 0;
}

bool InputDevices::Apply(const input_event::Button& event) {
    Control& control = ControlOf(event.element, event.device);
    if (!event.down) {
        if (control.pressed) {
            // Pressed in this same frame: the value stays 1 until the next, or a quick tap would
            // never be seen as held.
            control.releaseDue = true;
        } else if (control.value != 0) {
            control.value = 0;
            control.released = true;
        }
        return true;
    }
    // A new press waits until the frame that reports the release is over, so that two quick taps
    // count as two.
    if (control.releaseDue || control.released) return false;
    // A repeated down event finds the value at 1 and sets no new press, yet a key still records a
    // keystroke.
    control.pressed = control.pressed || control.value == 0;
    control.value = 1;
    NoteActivity(event.element);
    if (event.element.controller == ControllerType::Keyboard) RecordKeystroke(static_cast<Key>(event.element.index));
    return true;
}

bool InputDevices::Apply(const input_event::Axis& event) {
    ControlOf(event.element, event.device).value = event.value;
    if (std::abs(event.value) > DELIBERATE_TILT) NoteActivity(event.element);
    return true;
}

bool InputDevices::Apply(const input_event::MouseMove& event) {
    // A click counts where it was made, however far the mouse has gone by the end of a slow frame.
    const bool clicked = Any([](const Control& control) {
        return control.element.controller == ControllerType::Mouse && (control.pressed || control.released);
    });
    if (clicked && event.position != m_mousePosition) return false;
    m_mousePosition = event.position;
    m_changes.mouseDelta += event.delta;
    if (event.delta != Vec2(0)) m_lastActive = ControllerType::Mouse;
    return true;
}

bool InputDevices::Apply(const input_event::Wheel& event) {
    m_changes.wheel += event.notches;
    m_lastActive = ControllerType::Mouse;
    return true;
}

bool InputDevices::Apply(const input_event::Text& event) {
    m_changes.text += event.text;
    m_changes.keystrokes.push_back({.text = event.text});
    m_composition.clear();
    return true;
}

bool InputDevices::Apply(const input_event::Composition& event) {
    m_composition = event.text;
    return true;
}

bool InputDevices::Apply(const input_event::Finger& event) {
    const auto touch = std::ranges::find(m_touches, event.id, &Touch::id);
    if (touch == m_touches.end()) {
        if (event.down) m_touches.push_back({.id = event.id, .position = event.position});
    } else {
        // A touch shows Began for one whole frame, so a quick tap's lift waits for the next. An id
        // used again after Ended waits until ForgetLastFrame drops the old touch.
        if (touch->phase == TouchPhase::Began || touch->phase == TouchPhase::Ended) return false;
        touch->delta += event.position - touch->position;
        touch->position = event.position;
        touch->phase = event.down ? TouchPhase::Moved : TouchPhase::Ended;
    }
    m_lastActive = ControllerType::Touch;
    return true;
}

bool InputDevices::Apply(const input_event::GamepadPlugged& event) {
    std::erase(m_gamepads, event.device);
    if (event.connected) {
        m_gamepads.push_back(event.device);
        return true;
    }
    // A button held as the pad goes would otherwise keep its last value.
    std::erase_if(m_controls, [&](const Control& control) {
        return control.element.controller == ControllerType::Joystick && control.device == event.device;
    });
    if (m_gamepads.empty() && m_lastActive == ControllerType::Joystick) m_lastActive = ControllerType::Mouse;
    return true;
}

void InputDevices::RecordKeystroke(Key key) {
    const auto isDown = [this](Key modifier) {
        return Any([&](const Control& control) {
            // A modifier tapped earlier in this frame still has the value 1; releaseDue tells that
            // it is already up.
            return control.element == modifier && control.value != 0 && !control.releaseDue;
        });
    };
    m_changes.keystrokes.push_back({
        .text = {},
        .key = key,
        .shift = isDown(Key::LeftShift) || isDown(Key::RightShift),
        .control = std::ranges::any_of(
            std::initializer_list<Key>{Key::LeftControl, Key::RightControl, Key::LeftCommand, Key::RightCommand},
            isDown),
    });
}

void InputDevices::NoteActivity(InputElement element) {
    if (IsOn(element)) m_lastActive = element.controller;
}

InputDevices::Control& InputDevices::ControlOf(InputElement element, int device) {
    for (Control& control : m_controls) {
        if (control.element == element && control.device == device) return control;
    }
    return m_controls.emplace_back(Control{.element = element, .device = device});
}

} // namespace pimlet
