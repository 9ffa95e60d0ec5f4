// The things a player can press or move (keys, buttons, sticks) and the names that content and prompts know them by.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pimlet {

enum class ControllerType : uint8_t { Keyboard, Mouse, Joystick, Touch };

// A physical key, named after what a US keyboard prints on it. The values are its USB usage numbers.
// clang-format off
enum class Key : uint8_t {
    None = 0,
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Enter, Escape, Backspace, Tab, Space, Minus, Equals, LeftBracket, RightBracket, Backslash,
    Semicolon = 51, Quote, Backquote, Comma, Period, Slash, CapsLock,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Insert = 73, Home, PageUp, Delete, End, PageDown, Right, Left, Down, Up,
    KeypadDivide = 84, KeypadMultiply, KeypadMinus, KeypadPlus,
    KeypadEnter, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, Keypad0,
    LeftControl = 224, LeftShift, LeftAlt, LeftCommand, RightControl, RightShift, RightAlt, RightCommand,
};

enum class MouseButton : uint8_t { Left, Right, Middle };

// Face buttons go by where they sit, since every maker prints something else on them.
enum class PadButton : uint8_t {
    South, East, West, North, Select, Start, LeftStick, RightStick, LeftShoulder, RightShoulder, Up, Down, Left, Right,
};

// Sticks run from -1 to 1 with up and right positive, triggers from 0 to 1.
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

// The controls that a touch HUD draws and feeds.
enum class TouchAxis : uint8_t { Horizontal, Vertical, CameraHorizontal, CameraVertical };
enum class TouchButton : uint8_t { Jump = 5, CameraSwitch, Interact, EmoteWheel, Pause, Crouch };
// clang-format on

enum class MouseAxis : uint8_t { X, Y, Wheel };

// Any one of the above, as an action's binding holds it.
struct InputElement {
    constexpr InputElement(Key key) : InputElement(ControllerType::Keyboard, false, key) {}
    constexpr InputElement(MouseButton button) : InputElement(ControllerType::Mouse, false, button) {}
    constexpr InputElement(MouseAxis axis) : InputElement(ControllerType::Mouse, true, axis) {}
    constexpr InputElement(PadButton button) : InputElement(ControllerType::Joystick, false, button) {}
    constexpr InputElement(PadAxis axis) : InputElement(ControllerType::Joystick, true, axis) {}
    constexpr InputElement(TouchButton button) : InputElement(ControllerType::Touch, false, button) {}
    constexpr InputElement(TouchAxis axis) : InputElement(ControllerType::Touch, true, axis) {}

    // Finds "Left Control", "Right Mouse Button", "Pad South" and so on, ignoring case.
    static std::optional<InputElement> Named(std::string_view name);
    std::string_view Name() const;

    bool operator==(const InputElement&) const = default;

    ControllerType controller;
    bool isAxis;
    uint8_t index;

private:
    constexpr InputElement(ControllerType type, bool axis, auto value)
        : controller(type), isAxis(axis), index(static_cast<uint8_t>(value)) {}
};

// The key that carries a letter from a to z, in either case; None for anything else.
Key LetterKey(char letter);

// The key of the keypad that carries a digit from 0 to 9.
constexpr Key KeypadKey(int digit) {
    return digit == 0 ? Key::Keypad0 : static_cast<Key>(static_cast<int>(Key::Keypad1) + digit - 1);
}

} // namespace pimlet
