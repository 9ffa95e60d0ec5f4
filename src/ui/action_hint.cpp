/*
 * Rewrites the label on each update with a sprite tag for the active device's glyph, so a switch
 * of device shows without any event.
 */
#include "ui/action_hint.h"

#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "ui/ui_gamepad.h"

namespace pimlet {

void ActionHint::Describe(Fields& fields) {
    fields.Required("keyboard", m_keyboard).Required("gamepad", m_gamepad);
}

void ActionHint::OnUpdate() {
    Object().GetOrAdd<Label>().SetText(fmt::format("<sprite name={}>", UIGamepad::IsActive() ? m_gamepad : m_keyboard));
}

} // namespace pimlet
