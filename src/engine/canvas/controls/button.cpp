/*
 * Brings pointer clicks and Submit together in Click, which checks that the button is usable
 * before it raises Clicked and then announces the use.
 */
#include "engine/canvas/controls/button.h"

#include "engine/canvas/label.h"

namespace pimlet {

Button::Button() {
    PointerClicked.Connect(this, [this](const PointerEvent& event) {
        if (event.button == MouseButton::Left) Click();
    });
}

void Button::Submit() {
    Flash();
    Click();
}

void Button::Click() {
    if (!IsUsable()) return;
    Clicked();
    AnnounceUse();
}

Label* Button::GetLabel() const {
    // A label on an inactive child is found too.
    return Object().GetInChildren<Label>(Inactive::Include);
}

void Button::SetText(std::string text) {
    if (Label* label = GetLabel()) label->SetText(std::move(text));
}

} // namespace pimlet
