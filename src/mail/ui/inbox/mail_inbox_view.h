// The first view of the mail page: the letters that came and went, in two tabs, beside the reader. Opening a letter
// marks it read. Keys and gamepad buttons act on the open letter directly, so no control here is ever selected.
#pragma once

#include <array>
#include <set>

#include "mail/ui/inbox/mail_letter_row.h"
#include "mail/ui/inbox/mail_reader.h"
#include "mail/ui/mail_view.h"

namespace pimlet {

class MailInboxView : public MailView {
public:
    explicit MailInboxView(UIMailPage& page);

    // These choose what the next refresh shows.
    void PreferUnread();
    void PreferNewestSent();

    // With `animateNew`, letters that were not listed last time flash.
    void RefreshInbox(bool animateNew);
    void DisarmDelete() { m_reader->DisarmDelete(); }

    void LayoutPanel() override;
    void Update() override;
    void Relabel() override;

private:
    enum Tab { Received, Sent };

    // The selection outlasts the closing of the page.
    struct TabView {
        Ref<Button> button;
        Ref<Image> icon;
        Ref<Label> label;
        std::optional<int> selectedId;
        std::set<int> seenIds;
    };

    void BuildHeader();
    void BuildTabs(const Component& parent);
    void BuildTab(const Component& parent, Tab tab, std::string key, MailIcon icon);
    void BuildEmptyState(const Component& parent);
    void CreateItem();

    void FillRows(bool animateNew);
    void ShowCounts();
    void ApplyTabLook();
    void SetTab(Tab tab);
    void ScrollListToTop();

    std::optional<size_t> SelectedIndex() const;
    void Select(size_t index);
    void MoveSelection(int direction);
    int TakeVerticalMove();
    void OnReplyClicked();
    void OnDeleteConfirmed();

    Tab m_tab = Received;
    std::array<TabView, 2> m_tabs;
    // The letters of the visible tab. Each is shown by the row of its index.
    std::vector<ListedLetter> m_listed;
    std::vector<MailLetterRow> m_items;
    bool m_flashNewest = false;
    int m_heldMove = 0;
    double m_nextMoveTime = 0;

    std::optional<MailReader> m_reader;
    Ref<ScrollView> m_listRoot;
    Ref<CanvasGroup> m_bodyGroup;
    Ref<Button> m_newLetterButton;
    Ref<Widget> m_emptyRoot;
    Ref<Image> m_receivedBadge, m_emptyIcon;
    Ref<Label> m_receivedBadgeText, m_title, m_countLabel, m_countBelow, m_emptyLabel;
};

} // namespace pimlet
