// The player's input as it stands in this frame: actions from the authored map, the devices themselves, and typed text.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/elements.h"
#include "engine/input/input_event.h"

namespace pimlet {

class ActionMap;

// An action of the map, by number (see InputConsts) or by name. One that the map lacks reads as idle.
struct ActionRef {
    ActionRef(int actionId) : id(actionId) {}
    ActionRef(const char* actionName) : name(actionName) {}
    ActionRef(std::string_view actionName) : name(actionName) {}
    ActionRef(const std::string& actionName) : name(actionName) {}

    int id = -1;
    std::string_view name;
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position{};
    Vec2 delta{};
    TouchPhase phase = TouchPhase::Began;
};

// One step of editing, for text fields: either some text or a key, repeats included, in the order they came.
struct Keystroke {
    std::string text;
    Key key = Key::None;
    bool shift = false;
    bool control = false; // or Command
};

// Where a focused text field is on the screen, so that the input method can put its candidates beside it.
struct TextFocus {
    Vec2 min{};
    Vec2 max{};
    bool operator==(const TextFocus&) const = default;
};

class Input {
public:
    // Actions. Keys do not feed them while a text field has focus, nor afterwards until they are pressed anew.
    // An axis runs from -1 to 1, plus whatever the mouse adds: its movement and wheel are not limited.
    static float Axis(ActionRef action);
    static Vec2 Axis2D(ActionRef horizontal, ActionRef vertical);
    // What one kind of controller alone gives an axis, so that a stick's tilt can be told from the mouse's travel.
    static float Axis(ActionRef action, ControllerType controller);
    static Vec2 Axis2D(ActionRef horizontal, ActionRef vertical, ControllerType controller);
    static bool Held(ActionRef action);
    static bool Pressed(ActionRef action);
    static bool Released(ActionRef action);
    static double HeldTime(ActionRef action);
    // The elements of one controller that are bound to an action, in the map's order.
    static std::vector<InputElement> Bindings(ActionRef action, ControllerType controller);

    // The devices, whatever has focus: Held(Key::H), Pressed(MouseButton::Left), Pressed(PadButton::South).
    // A tap shorter than a frame is still held for one frame.
    static bool Held(InputElement button);
    static bool Pressed(InputElement button);
    static bool Released(InputElement button);
    static bool AnyPressed(ControllerType controller);
    static ControllerType LastActiveController();

    // In pixels from the bottom-left corner.
    static Vec2 MousePosition();
    static Vec2 MouseDelta();
    // In notches, positive away from the player.
    static float WheelDelta();
    // In the order they landed. A lifted finger stays for one frame as Ended.
    static std::span<const Touch> Touches();

    // The characters of this frame, as the keyboard layout or the input method made them.
    static const std::string& TypedText();
    static std::span<const Keystroke> Keystrokes();
    static const std::string& Composition();
    // A text field sets this while it accepts typing, and clears it afterwards.
    static void SetTextFocus(std::optional<TextFocus> focus);
    static const std::optional<TextFocus>& GetTextFocus();
    static bool HasTextFocus() { return GetTextFocus().has_value(); }

    // For the touch HUD; the values count from the next frame.
    static void SetTouchAxis(TouchAxis axis, float value);
    static void SetTouchButton(TouchButton button, bool held);

    // Whether a kind of controller feeds actions. The device itself can still be read.
    static void SetMapsEnabled(ControllerType controller, bool enabled);
    // Gamepads that are off, those plugged in later too, read as idle everywhere.
    static void SetGamepadsEnabled(bool enabled);
    static int GamepadCount();

    // Whether there is an action map; a dedicated server has none.
    static bool IsReady();
    static void SetActionMap(ActionMap map);
    static void Post(InputEvent event);
    // Takes in what was posted. The frame loop calls it before anything reads input.
    static void BeginFrame(double unscaledDeltaTime);
};

} // namespace pimlet
