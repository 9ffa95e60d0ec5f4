// The right side of the inbox: the selected letter on a sheet of paper, with the buttons to answer it and to throw it
// away. Throwing away takes two clicks.
#pragma once

#include "mail/ui/inbox/listed_letter.h"
#include "mail/ui/kit/mail_ui_kit.h"

namespace pimlet {

class MailReader : public Tracked {
public:
    static constexpr double DELETE_CONFIRM_TIME = 4;

    explicit MailReader(const Component& parent);

    SceneObject& Object() const { return m_root->Object(); }
    // Showing the same letter again keeps the place in it.
    void Show(const ListedLetter& letter);
    // Takes the keys for the buttons and for scrolling.
    void Update();
    void DisarmDelete();

    Signal<> ReplyWanted, DeleteConfirmed;

private:
    void BuildHead(const Component& paper);
    void BuildActions();

    void ShowHead(const ListedLetter& letter, const std::string& address);
    void ShowActions(const ListedLetter& letter);
    void OnDeleteClicked();
    void SetDeleteArmedLook();

    Ref<Widget> m_root, m_readerStatus;
    Ref<Label> m_readerFromLabel, m_readerName, m_readerAddress, m_readerStatusText, m_readerDate, m_readerBody,
        m_readerSignature, m_readerNote;
    Ref<Image> m_readerStatusIcon, m_replyIcon;
    Ref<ScrollView> m_readerScroll;
    Ref<Button> m_replyButton, m_deleteButton;

    // A letter to oneself has the same id in both tabs.
    int m_letterId = -1;
    bool m_sent = false;
    std::optional<double> m_deleteArmedUntil;
};

} // namespace pimlet
