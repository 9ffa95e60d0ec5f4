/*
 * After the text fields have reported their focus area, lifts that area above the focused field if
 * the field stands too low for the list to fit below it.
 */
#include "chat/mobile/ime_candidate_input.h"

#include "engine/canvas/controls/input_field.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"

namespace pimlet {

void ImeCandidateInput::Describe(Fields& fields) {
    fields("dpi", m_dpi);
}

void ImeCandidateInput::OnLateUpdate() {
    const InputField* field = InputField::Focused();
    std::optional<TextFocus> focus = Input::GetTextFocus();
    if (!field || !focus) return;

    const Rect onScreen = field->GetWidget().ScreenRect();
    const float scale = std::max(1.0f, m_dpi / 96);
    if (onScreen.min.y >= CANDIDATE_LIST_HEIGHT * scale) return;
    // At 192 dots an inch the scale is 2: a field whose lower edge is under 440 pixels gets an
    // area without height, at least 12 pixels above its top.
    focus->min.y = focus->max.y = std::max(focus->min.y, onScreen.max.y + FLIPPED_LIST_GAP * scale);
    Input::SetTextFocus(focus);
}

} // namespace pimlet
