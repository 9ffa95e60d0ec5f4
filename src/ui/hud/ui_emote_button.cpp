/*
 * Passes a button's hover, exit and click on to the emote wheel above it, along with this button's
 * index, so that the wheel can tell its buttons apart.
 */
#include "ui/hud/ui_emote_button.h"

#include "engine/canvas/controls/button.h"
#include "engine/content/fields.h"
#include "ui/hud/ui_emote_wheel.h"

namespace pimlet {

void UIEmoteButton::Describe(Fields& fields) {
    fields.Required("button", m_button).Required("emoteIndex", m_emoteIndex);
}

void UIEmoteButton::OnCreate() {
    // The handlers use the wheel without a check, so the button has to sit beneath a UIEmoteWheel.
    m_emoteWheel = Object().GetInParents<UIEmoteWheel>();
    m_button->PointerEntered.Connect(this,
                                     [this](const PointerEvent&) { m_emoteWheel->OnEmote_Hovered(m_emoteIndex); });
    m_button->PointerExited.Connect(this,
                                    [this](const PointerEvent&) { m_emoteWheel->OnEmote_StopHovered(m_emoteIndex); });
    m_button->Clicked.Connect(this, [this] { m_emoteWheel->OnEmote_Clicked(m_emoteIndex); });
}

} // namespace pimlet
