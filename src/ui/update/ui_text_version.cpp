/*
 * Writes the application's version, with a v before it, into a label each time the component is
 * enabled.
 */
#include "ui/update/ui_text_version.h"

#include "engine/base/application.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"

namespace pimlet {

void UITextVersion::Describe(Fields& fields) {
    fields.Required("text", m_text);
}

void UITextVersion::OnEnable() {
    m_text->SetText("v" + Application::Version());
}

} // namespace pimlet
