/*
 * Takes one SDL event at a time and posts the matching input event, dropping what the game has no
 * name for. Positions are converted with the surface passed alongside, so the caller must supply
 * the current one. The mouse takes one of two paths, fixed at construction: as a mouse, or as a
 * single finger. The last free mouse position is the only state carried from one event to the
 * next.
 */
#include "engine/platform/event_translator.h"

#include <algorithm>

#include "engine/input/input.h"

namespace pimlet {
namespace {

// The one finger id under which the mouse posts press, drag and release, so that they read as a
// single touch.
constexpr int MOUSE_FINGER = -1;

Vec2 ToScreen(int x, int y, const EventTranslator::Surface& surface) {
    // At 2 pixels per point on a surface 1440 pixels high, the point (100, 50) becomes (200, 100)
    // from the top and (200, 1340) from the bottom.
    const Vec2 pixels = Vec2(x, y) * surface.pixelsPerPoint;
    return {pixels.x, surface.size.y - pixels.y};
}

void OnKey(const SDL_KeyboardEvent& key) {
    // Key is cast straight from the scancode, so its values must agree with SDL's up to the right
    // GUI key. Later codes are dropped.
    if (key.keysym.scancode > SDL_SCANCODE_RGUI) return;
    const bool down = key.state == SDL_PRESSED;
    Input::Post(input_event::Button{static_cast<Key>(key.keysym.scancode), down});

    // Outside a text field the input method is off, or it would swallow WASD. Shortcuts still want the letter.
    const SDL_Keycode symbol = key.keysym.sym;
    // While text input is active the characters arrive as SDL_TEXTINPUT, and posting here too
    // would double them. Only printable ASCII passes, and the symbol ignores Shift, so Shift+A
    // gives "a".
    if (down && !key.repeat && !SDL_IsTextInputActive() && symbol >= ' ' && symbol <= '~') {
        Input::Post(input_event::Text{std::string(1, static_cast<char>(symbol))});
    }
}

void OnFinger(const SDL_TouchFingerEvent& finger, const EventTranslator::Surface& surface) {
    // SDL gives touches as fractions of the window from the top: y = 0.25 on a height of 720
    // becomes 540.
    const Vec2 position = Vec2(finger.x, 1 - finger.y) * surface.size;
    Input::Post(input_event::Finger{static_cast<int>(finger.fingerId), position, finger.type != SDL_FINGERUP});
}

// Buttons are mapped by their place on the pad, not their letter. Those without a counterpart,
// such as the guide button, give nullopt and are not posted.
std::optional<PadButton> ToPadButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Select;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
        default: return std::nullopt;
    }
}

void OnPadButton(const SDL_ControllerButtonEvent& event) {
    if (const auto button = ToPadButton(event.button)) {
        Input::Post(input_event::Button{*button, event.state == SDL_PRESSED, event.which});
    }
}

void OnPadAxis(const SDL_ControllerAxisEvent& event) {
    // The right trigger is the last axis both enums share; a higher number would make an invalid
    // PadAxis.
    if (event.axis > SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
    const auto axis = static_cast<PadAxis>(event.axis); // both list the axes in the same order
    // The range is lopsided: -32768 / 32767 falls just below -1 and is clamped, while 32767 gives
    // exactly 1.
    const float value = std::max(static_cast<float>(event.value) / SDL_JOYSTICK_AXIS_MAX, -1.0f);
    // SDL's stick axes grow downwards, so Y is negated to make up positive. The triggers are left
    // as they are.
    const bool countsDownwards = axis == PadAxis::LeftY || axis == PadAxis::RightY;
    Input::Post(input_event::Axis{axis, countsDownwards ? -value : value, event.which});
}

// An added event carries an index into the device list, which may shift. The instance id is posted
// instead, because button, axis and removal events use it. A pad that fails to open is not
// announced.
void OnPadAdded(int deviceIndex) {
    if (SDL_GameControllerOpen(deviceIndex)) {
        Input::Post(input_event::GamepadPlugged{SDL_JoystickGetDeviceInstanceID(deviceIndex), true});
    }
}

// Unlike in OnPadAdded, the number here is already the instance id.
void OnPadRemoved(SDL_JoystickID id) {
    SDL_GameControllerClose(SDL_GameControllerFromInstanceID(id));
    Input::Post(input_event::GamepadPlugged{id, false});
}

} // namespace

void EventTranslator::Translate(const SDL_Event& event, const Surface& surface) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return OnKey(event.key);
        case SDL_TEXTINPUT: return Input::Post(input_event::Text{event.text.text});
        case SDL_TEXTEDITING: return Input::Post(input_event::Composition{event.edit.text});
        case SDL_TEXTEDITING_EXT:
            // SDL sends this form for compositions too long for the ordinary event, once the hint
            // in window.cpp allows it. The text belongs to the receiver, so it is freed, but only
            // after Post has read it.
            Input::Post(input_event::Composition{event.editExt.text});
            return SDL_free(event.editExt.text);
        case SDL_MOUSEMOTION: return OnMouseMotion(event.motion, surface);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return OnMouseButton(event.button, surface);
        case SDL_MOUSEWHEEL: return Input::Post(input_event::Wheel{event.wheel.preciseY});
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return OnFinger(event.tfinger, surface);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: return OnPadButton(event.cbutton);
        case SDL_CONTROLLERAXISMOTION: return OnPadAxis(event.caxis);
        case SDL_CONTROLLERDEVICEADDED: return OnPadAdded(event.cdevice.which);
        case SDL_CONTROLLERDEVICEREMOVED: return OnPadRemoved(event.cdevice.which);
        default: return;
    }
}

void EventTranslator::OnMouseMotion(const SDL_MouseMotionEvent& motion, const Surface& surface) {
    const Vec2 position = ToScreen(motion.x, motion.y, surface);
    if (m_mouseAsFinger) {
        // Movement without the left button held posts nothing, as a finger in the air would.
        if (motion.state & SDL_BUTTON_LMASK) Input::Post(input_event::Finger{MOUSE_FINGER, position, true});
        return;
    }
    // In relative mode the cursor stands still for the player, so the last free position is kept
    // and only the motion counts.
    if (!SDL_GetRelativeMouseMode()) m_mousePosition = position;
    Input::Post(input_event::MouseMove{m_mousePosition, Vec2(motion.xrel, -motion.yrel)});
}

void EventTranslator::OnMouseButton(const SDL_MouseButtonEvent& button, const Surface& surface) {
    const bool down = button.state == SDL_PRESSED;
    if (m_mouseAsFinger) {
        // A finger has no second button, so the others are ignored in this mode.
        if (button.button != SDL_BUTTON_LEFT) return;
        return Input::Post(input_event::Finger{MOUSE_FINGER, ToScreen(button.x, button.y, surface), down});
    }
    switch (button.button) {
        case SDL_BUTTON_LEFT: return Input::Post(input_event::Button{MouseButton::Left, down});
        case SDL_BUTTON_RIGHT: return Input::Post(input_event::Button{MouseButton::Right, down});
        case SDL_BUTTON_MIDDLE: return Input::Post(input_event::Button{MouseButton::Middle, down});
        default: return;
    }
}

} // namespace pimlet
