/*
 * Sets explicit navigation links between buttons and scrolls a view by stick. The three navigation
 * methods share Chain, which links the showing buttons of a line and skips the rest. A row is then
 * tied to the last or first showing button of a column. Links are not updated when a button is
 * shown or hidden later, so the methods have to be called again.
 */
#include "ui/ui_gamepad.h"

#include "core/mobile_manager.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"

namespace pimlet {
namespace {

bool IsShowing(const Ref<Button>& button) {
    return button && button->Object().IsActive();
}

// Links each showing button to the one before it and after it, and every one of them to `beside` that way, and
// returns the first.
Ref<Control> Chain(std::span<const Ref<Button>> buttons, Ref<Control> Navigation::*back,
                   Ref<Control> Navigation::*forth, Ref<Control> Navigation::*toBeside, const Ref<Control>& beside) {
    Ref<Control> first, previous;
    for (const Ref<Button>& button : buttons) {
        if (!IsShowing(button)) continue;
        // Replaces all the links the button had. This is why the column is wired before its rows:
        // done afterwards, it would wipe the link from the column to a row.
        button->navigation = {.mode = Navigation::Mode::Explicit};
        button->navigation.*toBeside = beside;
        // The first button gets null here and the last keeps a null `forth`, so the chain does not
        // wrap round. If the second of three buttons is hidden, the first and third are linked to
        // each other.
        button->navigation.*back = previous;
        (previous ? previous->navigation.*forth : first) = button;
        previous = button;
    }
    return first;
}

} // namespace

bool UIGamepad::IsActive() {
    // The controller is not asked for until the input is ready.
    return Input::IsReady() && !MobileManager::IsMobilePlatform() &&
           Input::LastActiveController() == ControllerType::Joystick;
}

void UIGamepad::SetVerticalNavigation(std::span<const Ref<Button>> column) {
    Chain(column, &Navigation::up, &Navigation::down, &Navigation::left, nullptr);
}

void UIGamepad::SetRowNavigationBelow(std::span<const Ref<Button>> row, std::span<const Ref<Button>> column) {
    // Searches from the end, since the row hangs below the lowest button that is showing.
    const auto last = std::find_if(column.rbegin(), column.rend(), IsShowing);
    const Ref<Control> anchor = last == column.rend() ? nullptr : last->Get();
    const Ref<Control> first = Chain(row, &Navigation::left, &Navigation::right, &Navigation::up, anchor);
    if (!anchor || !first) return;
    anchor->navigation.mode = Navigation::Mode::Explicit;
    // Each button of the row leads up to the anchor, but the anchor leads down to just the first
    // of them.
    anchor->navigation.down = first;
}

void UIGamepad::SetRowNavigationAbove(std::span<const Ref<Button>> row, std::span<const Ref<Button>> column) {
    const auto top = std::ranges::find_if(column, IsShowing);
    const Ref<Control> anchor = top == column.end() ? nullptr : top->Get();
    const Ref<Control> first = Chain(row, &Navigation::left, &Navigation::right, &Navigation::down, anchor);
    if (!anchor || !first) return;
    anchor->navigation.mode = Navigation::Mode::Explicit;
    anchor->navigation.up = first;
}

void UIGamepad::Scroll(ScrollView* view, float speed) {
    if (!view || !view->IsActiveAndEnabled()) return;
    // The two axes are added, and the clamp keeps both together from scrolling faster than one at
    // full tilt.
    const float tilt = std::clamp(Input::Axis(InputConsts::Action::UIVertical) + Input::Axis(SCROLL_ACTION), -1.f, 1.f);
    // The test of the overflow also keeps the division below from dividing by zero.
    if (std::abs(tilt) < SCROLL_DEAD_ZONE || view->Overflow() <= 0) return;

    view->StopMoving();
    // Turns canvas units into a share of the overflow. Full tilt at 1500 units a second for 0.02
    // seconds is 30 units, or 0.05 of an overflow of 600. Unscaled time keeps menus scrolling
    // while the game's time is stopped.
    const float step = tilt * speed * Clock::UnscaledDeltaTime() / view->Overflow();
    view->SetNormalizedPosition(Clamp01(view->NormalizedPosition() + step));
}

} // namespace pimlet
