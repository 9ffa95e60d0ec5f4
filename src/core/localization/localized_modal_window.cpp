/*
 * Looks the window up afresh on each Apply and sets only the texts that have a reference, so an
 * empty one leaves the window's own title or description alone.
 */
#include "core/localization/localized_modal_window.h"

#include "engine/canvas/controls/modal_window.h"
#include "engine/content/fields.h"

namespace pimlet {

void LocalizedModalWindow::Describe(Fields& fields) {
    fields("title", m_title)("description", m_description);
}

void LocalizedModalWindow::Apply() {
    auto* window = Object().Get<ModalWindow>();
    if (window && !m_title.IsEmpty()) window->SetTitle(L10n::Get(m_title));
    if (window && !m_description.IsEmpty()) window->SetDescription(L10n::Get(m_description));
}

} // namespace pimlet
