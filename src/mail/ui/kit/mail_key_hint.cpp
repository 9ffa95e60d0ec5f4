/*
 * Gives a button a corner label, with the markup for keyboard and gamepad prepared once, and picks
 * between the two at each update.
 */
#include "mail/ui/kit/mail_key_hint.h"

#include "core/mobile_manager.h"
#include "engine/base/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/label.h"
#include "ui/ui_gamepad.h"

namespace pimlet {
namespace {

std::string Markup(std::string_view glyphs) {
    std::string markup;
    for (const std::string& glyph : SplitWords(glyphs)) markup += "<sprite name=" + glyph + ">";
    return markup;
}

} // namespace

void MailKeyHint::Attach(Button& button, std::string_view keyboard, std::string_view gamepad) {
    if (MobileManager::IsMobilePlatform()) return;
    Label& label = Label::Create(button.Object(), "KeyHint", "", {.size = 23, .align = Align::Right, .wrap = false});
    // Kept out of the button's own layout, which would otherwise give the label a slot beside the
    // button's text.
    label.GetWidget().Place(Align::BottomRight, {12, -14}, {140, 34}).ignoreLayout = true;

    auto& hint = label.Object().Add<MailKeyHint>();
    hint.m_button = &button;
    hint.m_label = &label;
    hint.m_keyboard = Markup(keyboard);
    hint.m_gamepad = Markup(gamepad);
}

void MailKeyHint::OnUpdate() {
    // Polled, so the hint goes away while the button is off and follows a change of input device
    // without any event.
    m_label->SetEnabled(m_button->interactable);
    m_label->SetText(UIGamepad::IsActive() ? m_gamepad : m_keyboard);
}

} // namespace pimlet
