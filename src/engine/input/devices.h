// The state of keyboard, mouse, gamepads and fingers, built up frame by frame from their events.
#pragma once

#include <deque>
#include <vector>

#include "engine/input/input.h"

namespace pimlet {

class InputDevices {
public:
    // One element of one device. Only those that were ever used have a record.
    struct Control {
        InputElement element;
        int device = 0;
        float value = 0;
        bool pressed = false;
        bool released = false;
        bool releaseDue = false; // let go in the frame of its press
        bool typed = false;      // held while a text field had focus
    };

    // What is new in this frame.
    struct Changes {
        Vec2 mouseDelta{};
        float wheel = 0;
        std::string text;
        std::vector<Keystroke> keystrokes;
    };

    void Post(InputEvent event) { m_queue.push_back(std::move(event)); }
    void BeginFrame(bool textFocus);

    // Whether any control that is switched on passes the test.
    bool Any(auto test) const {
        for (const Control& control : m_controls) {
            if (IsOn(control.element) && test(control)) return true;
        }
        return false;
    }

    // What an element gives to actions: the strongest of all devices, less dead zones and keys that are typing.
    float ActionValue(InputElement element) const;

    void SetGamepadsEnabled(bool enabled) { m_gamepadsEnabled = enabled; }
    int GamepadCount() const { return static_cast<int>(m_gamepads.size()); }
    ControllerType LastActive() const { return m_lastActive; }
    Vec2 MousePosition() const { return m_mousePosition; }
    const Changes& ThisFrame() const { return m_changes; }
    const std::vector<Touch>& Touches() const { return m_touches; }
    const std::string& Composition() const { return m_composition; }

private:
    // Each returns false when the event would hide an earlier one of this frame, and has to wait for the next.
    bool Apply(const input_event::Button& event);
    bool Apply(const input_event::Axis& event);
    bool Apply(const input_event::MouseMove& event);
    bool Apply(const input_event::Wheel& event);
    bool Apply(const input_event::Text& event);
    bool Apply(const input_event::Composition& event);
    bool Apply(const input_event::Finger& event);
    bool Apply(const input_event::GamepadPlugged& event);

    void ForgetLastFrame();
    void RecordKeystroke(Key key);
    void NoteActivity(InputElement element);
    Control& ControlOf(InputElement element, int device);
    float PastDeadZone(const Control& axis) const;
    bool IsOn(InputElement element) const {
        return m_gamepadsEnabled || element.controller != ControllerType::Joystick;
    }

    std::deque<InputEvent> m_queue;
    std::vector<Control> m_controls;
    std::vector<Touch> m_touches;
    std::vector<int> m_gamepads;
    Changes m_changes;
    std::string m_composition;
    Vec2 m_mousePosition{};
    ControllerType m_lastActive = ControllerType::Mouse;
    bool m_gamepadsEnabled = true;
};

} // namespace pimlet
