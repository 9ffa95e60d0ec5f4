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

// Links each showing button to the one before it and after it, and returns the first.
Ref<Control> Chain(std::span<const Ref<Button>> buttons, Ref<Control> Navigation::*back,
                   Ref<Control> Navigation::*forth, const Ref<Control>& above) {
    Ref<Control> first, previous;
    for (const Ref<Button>& button : buttons) {
        if (!IsShowing(button)) continue;
        button->navigation = {.mode = Navigation::Mode::Explicit, .up = above};
        button->navigation.*back = previous;
        (previous ? previous->navigation.*forth : first) = button;
        previous = button;
    }
    return first;
}

} // namespace

bool UIGamepad::IsActive() {
    return Input::IsReady() && !MobileManager::IsMobilePlatform() &&
           Input::LastActiveController() == ControllerType::Joystick;
}

void UIGamepad::SetVerticalNavigation(std::span<const Ref<Button>> column) {
    Chain(column, &Navigation::up, &Navigation::down, nullptr);
}

void UIGamepad::SetRowNavigationBelow(std::span<const Ref<Button>> row, std::span<const Ref<Button>> column) {
    const auto last = std::find_if(column.rbegin(), column.rend(), IsShowing);
    const Ref<Control> anchor = last == column.rend() ? nullptr : last->Get();
    const Ref<Control> first = Chain(row, &Navigation::left, &Navigation::right, anchor);
    if (!anchor || !first) return;
    anchor->navigation.mode = Navigation::Mode::Explicit;
    anchor->navigation.down = first;
}

void UIGamepad::Scroll(ScrollView* view, float speed) {
    if (!view || !view->IsActiveAndEnabled()) return;
    const float tilt = std::clamp(Input::Axis(InputConsts::Action::UIVertical) + Input::Axis(SCROLL_ACTION), -1.f, 1.f);
    if (std::abs(tilt) < SCROLL_DEAD_ZONE || view->Overflow() <= 0) return;

    view->StopMoving();
    const float step = tilt * speed * Clock::UnscaledDeltaTime() / view->Overflow();
    view->SetNormalizedPosition(Clamp01(view->NormalizedPosition() + step));
}

} // namespace pimlet
