/*
 * Answers what the player is pointing with and which modifiers count, asking the input state
 * afresh at each call. Nothing is cached, so two calls in different frames may disagree.
 */
#include "decorator/session/pointer_kind.h"

#include "core/mobile_manager.h"
#include "decorator/kit/decorator_kit.h"
#include "engine/input/input.h"
#include "ui/ui_gamepad.h"

namespace pimlet {

PointerKind CurrentPointerKind() {
    // The gamepad is asked first and wins over a mouse or touch screen that is also present.
    if (UIGamepad::IsActive()) return PointerKind::Gamepad;
    return DecoratorKit::IsMouseInput() ? PointerKind::Mouse : PointerKind::Touch;
}

bool IsMouseLayout() {
    return !MobileManager::IsMobilePlatform() && !UIGamepad::IsActive();
}

bool IsShortcutModifierHeld() {
    return Input::Held(Key::LeftControl) || Input::Held(Key::RightControl) || Input::Held(Key::LeftCommand) ||
           Input::Held(Key::RightCommand);
}

bool IsShiftHeld() {
    return DecoratorKit::IsMouseInput() && (Input::Held(Key::LeftShift) || Input::Held(Key::RightShift));
}

bool IsAltHeld() {
    return DecoratorKit::IsMouseInput() && (Input::Held(Key::LeftAlt) || Input::Held(Key::RightAlt));
}

} // namespace pimlet
