/*
 * Holds one reference and writes its text into a label when enabled, when the language changes and
 * when SetReference replaces it.
 */
#include "core/localization/localized_text.h"

#include "engine/base/application.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/content/object_builder.h"

namespace pimlet {

void LocalizedText::ReadShorthand(ObjectBuilder& builder, const Node& value) {
    // Nobody reads a server's signs.
    if (Application::IsHeadless()) return;
    builder.Object().Add<LocalizedText>().m_text = value.As<LocalizedString>();
}

void LocalizedText::Describe(Fields& fields) {
    fields("text", m_text);
}

void LocalizedText::SetReference(LocalizedString text) {
    m_text = std::move(text);
    // Without this the new text would wait for the next enable or language change.
    Apply();
}

void LocalizedText::Apply() {
    Label* label = Object().GetInChildren<Label>(Inactive::Include);
    // Falling back on the label's present text leaves it as it is when the translation is missing.
    if (label && !m_text.IsEmpty()) label->SetText(L10n::Get(m_text, label->Text()));
}

} // namespace pimlet
