// One row of the inbox's list. Rows are filled again and again, never thrown away.
#pragma once

#include "engine/canvas/canvas_group.h"
#include "mail/ui/inbox/listed_letter.h"
#include "mail/ui/kit/mail_ui_kit.h"

namespace pimlet {

class MailLetterRow {
public:
    explicit MailLetterRow(const Component& list);

    Button& Root() const { return *m_root; }
    void Fill(const ListedLetter& letter);
    void Highlight(bool selected);
    // Fades the row in, with an outline that then goes unless the row is selected.
    void PlayArrival();

private:
    Ref<Button> m_root;
    Ref<CanvasGroup> m_group;
    Ref<Image> m_selection, m_flash, m_dot, m_status;
    Ref<Label> m_toLabel, m_name, m_when, m_preview, m_statusText;
};

} // namespace pimlet
