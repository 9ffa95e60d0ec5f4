/*
 * Holds the whole input state in one process-wide object and answers the static queries of Input
 * from it. Events are only queued when posted; BeginFrame lets the devices take them in and then
 * works out each action's value and held state from its bindings. Most action queries read those
 * stored results, while the ones that name a controller evaluate the bindings on the spot. Queries
 * about elements, touches and text go straight to the devices.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>

#include "engine/base/process_wide.h"
#include "engine/input/action_map.h"
#include "engine/input/devices.h"

namespace pimlet {
namespace {

// How far a stick or trigger goes before it counts as a held button.
constexpr float BUTTON_THRESHOLD = 0.5f;

// The result of one action for the current frame; wasHeld carries the frame before, so that
// presses and releases show as a difference.
struct ActionState {
    float value = 0;
    bool held = false;
    bool wasHeld = false;
    double heldTime = 0;
};

// The entries of actions run parallel to map.Actions(), with one index for both, so the two have
// to be replaced together. mapsEnabled is indexed by the value of ControllerType.
struct InputState {
    InputDevices devices;
    ActionMap map;
    std::vector<ActionState> actions;
    std::array<bool, 4> mapsEnabled{true, true, true, true};
    std::optional<TextFocus> textFocus;
};

ProcessWide<InputState> s_input;

bool MapsEnabled(ControllerType controller) {
    return s_input->mapsEnabled[static_cast<size_t>(controller)];
}

// A number of 0 or more is compared with the action's id, not its place in the list, so ids may
// have gaps. A negative one means that the name decides.
std::optional<size_t> IndexOf(ActionRef ref) {
    const auto& actions = s_input->map.Actions();
    const auto found = std::ranges::find_if(actions, [&](const ActionMap::Action& action) {
        return ref.id >= 0 ? action.id == ref.id : action.name == ref.name;
    });
    if (found == actions.end()) return std::nullopt;
    return static_cast<size_t>(found - actions.begin());
}

ActionState StateOf(ActionRef ref) {
    const auto index = IndexOf(ref);
    return index ? s_input->actions[*index] : ActionState();
}

// Mouse movement and a camera drag are distances, not tilts, and have no full deflection.
bool IsDistance(InputElement element) {
    return (element.isAxis && element.controller == ControllerType::Mouse) || element == TouchAxis::CameraHorizontal ||
           element == TouchAxis::CameraVertical;
}

// Sums value times scale over the bindings and limits only the tilt part. Tilts of 1 and 0.8 add
// up to 1.8 and clamp to 1; a mouse movement of 12 on top gives 13. Since the clamp follows the
// sum, opposite tilts cancel out.
float Evaluate(const ActionMap::Action& action, std::optional<ControllerType> only = std::nullopt) {
    float tilt = 0;
    float distance = 0;
    for (const auto& [element, scale] : action.bindings) {
        if (!MapsEnabled(element.controller) || (only && element.controller != *only)) continue;
        (IsDistance(element) ? distance : tilt) += s_input->devices.ActionValue(element) * scale;
    }
    return std::clamp(tilt, -1.0f, 1.0f) + distance;
}

} // namespace

float Input::Axis(ActionRef action) {
    return StateOf(action).value;
}

// Each axis is limited by itself, so two full tilts give a vector about 1.41 long.
Vec2 Input::Axis2D(ActionRef horizontal, ActionRef vertical) {
    return {Axis(horizontal), Axis(vertical)};
}

// Evaluated at the time of the call, so a change through SetMapsEnabled shows at once here, but in
// the stored value only after the next BeginFrame.
float Input::Axis(ActionRef action, ControllerType controller) {
    const auto index = IndexOf(action);
    return index ? Evaluate(s_input->map.Actions()[*index], controller) : 0;
}

Vec2 Input::Axis2D(ActionRef horizontal, ActionRef vertical, ControllerType controller) {
    return {Axis(horizontal, controller), Axis(vertical, controller)};
}

bool Input::Held(ActionRef action) {
    return StateOf(action).held;
}

bool Input::Pressed(ActionRef action) {
    const ActionState state = StateOf(action);
    return state.held && !state.wasHeld;
}

bool Input::Released(ActionRef action) {
    const ActionState state = StateOf(action);
    return !state.held && state.wasHeld;
}

double Input::HeldTime(ActionRef action) {
    return StateOf(action).heldTime;
}

std::vector<InputElement> Input::Bindings(ActionRef action, ControllerType controller) {
    std::vector<InputElement> elements;
    const auto index = IndexOf(action);
    if (!index || !MapsEnabled(controller)) return elements;
    for (const ActionMap::Binding& binding : s_input->map.Actions()[*index].bindings) {
        if (binding.element.controller == controller) elements.push_back(binding.element);
    }
    return elements;
}

// Any value but zero counts, on whichever device, so an axis reads as held well below the
// threshold that actions use.
bool Input::Held(InputElement button) {
    return s_input->devices.Any([&](const auto& control) { return control.element == button && control.value != 0; });
}

bool Input::Pressed(InputElement button) {
    return s_input->devices.Any([&](const auto& control) { return control.element == button && control.pressed; });
}

bool Input::Released(InputElement button) {
    return s_input->devices.Any([&](const auto& control) { return control.element == button && control.released; });
}

bool Input::AnyPressed(ControllerType controller) {
    return s_input->devices.Any(
        [&](const auto& control) { return control.element.controller == controller && control.pressed; });
}

ControllerType Input::LastActiveController() {
    return s_input->devices.LastActive();
}

Vec2 Input::MousePosition() {
    return s_input->devices.MousePosition();
}

Vec2 Input::MouseDelta() {
    return s_input->devices.ThisFrame().mouseDelta;
}

float Input::WheelDelta() {
    return s_input->devices.ThisFrame().wheel;
}

// A view of the devices' own list, not a copy, so it should not be kept beyond the frame.
std::span<const Touch> Input::Touches() {
    return s_input->devices.Touches();
}

const std::string& Input::TypedText() {
    return s_input->devices.ThisFrame().text;
}

std::span<const Keystroke> Input::Keystrokes() {
    return s_input->devices.ThisFrame().keystrokes;
}

const std::string& Input::Composition() {
    return s_input->devices.Composition();
}

void Input::SetTextFocus(std::optional<TextFocus> focus) {
    // Tested before the old focus is overwritten, so that only a real loss of focus queues the
    // empty composition that clears unconfirmed text.
    if (!focus && s_input->textFocus) Post(input_event::Composition{});
    s_input->textFocus = focus;
}

const std::optional<TextFocus>& Input::GetTextFocus() {
    return s_input->textFocus;
}

void Input::SetTouchAxis(TouchAxis axis, float value) {
    Post(input_event::Axis{axis, value});
}

void Input::SetTouchButton(TouchButton button, bool held) {
    Post(input_event::Button{button, held});
}

void Input::SetMapsEnabled(ControllerType controller, bool enabled) {
    s_input->mapsEnabled[static_cast<size_t>(controller)] = enabled;
}

void Input::SetGamepadsEnabled(bool enabled) {
    s_input->devices.SetGamepadsEnabled(enabled);
}

int Input::GamepadCount() {
    return s_input->devices.GamepadCount();
}

// A map without any actions counts as not ready too.
bool Input::IsReady() {
    return !s_input->actions.empty();
}

void Input::SetActionMap(ActionMap map) {
    s_input->map = std::move(map);
    // Sized from the new map, so this has to follow the move. All states start idle, and an action
    // whose button stays down through the change reads as pressed again.
    s_input->actions.assign(s_input->map.Actions().size(), {});
}

void Input::Post(InputEvent event) {
    s_input->devices.Post(std::move(event));
}

void Input::BeginFrame(double unscaledDeltaTime) {
    // Comes first, as the actions below are evaluated from what the devices hold afterwards.
    s_input->devices.BeginFrame(HasTextFocus());
    for (size_t i = 0; i < s_input->actions.size(); ++i) {
        ActionState& state = s_input->actions[i];
        state.value = Evaluate(s_input->map.Actions()[i]);
        // Has to be saved before held is overwritten, or Pressed and Released would never see a
        // change.
        state.wasHeld = state.held;
        // The sign matters: an action at -1 is not held.
        state.held = state.value >= BUTTON_THRESHOLD;
        // The frame of the press counts as 0. With steps of 0.02 the next frames give 0.02 and
        // 0.04, and letting go resets it.
        state.heldTime = state.held && state.wasHeld ? state.heldTime + unscaledDeltaTime : 0;
    }
}

} // namespace pimlet
