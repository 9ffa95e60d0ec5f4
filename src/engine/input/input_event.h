// What devices report. The window and the scripted player both hand these to Input::Post, so both take the same path.
#pragma once

#include <string>
#include <variant>

#include "engine/base/math.h"
#include "engine/input/elements.h"

namespace pimlet {

// Positions are in pixels from the bottom-left corner of the screen.
namespace input_event {

// A key or button went down or up. `device` tells gamepads apart; a held key may repeat its press.
struct Button {
    InputElement element;
    bool down;
    int device = 0;
};

// A stick, trigger or touch axis has a new value.
struct Axis {
    InputElement element;
    float value;
    int device = 0;
};

struct MouseMove {
    Vec2 position;
    Vec2 delta;
};

struct Wheel {
    float notches;
};

struct Text {
    std::string text;
};

// The input method's unconfirmed text; empty once it is confirmed or dropped.
struct Composition {
    std::string text;
};

// A finger landed or moved (`down`), or lifted.
struct Finger {
    int id;
    Vec2 position;
    bool down;
};

struct GamepadPlugged {
    int device;
    bool connected;
};

} // namespace input_event

using InputEvent =
    std::variant<input_event::Button, input_event::Axis, input_event::MouseMove, input_event::Wheel, input_event::Text,
                 input_event::Composition, input_event::Finger, input_event::GamepadPlugged>;

} // namespace pimlet
