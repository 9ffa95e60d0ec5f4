// The editor for a letter to one house. It keeps a draft for every house until that letter has been accepted, and on a
// phone it docks above the soft keyboard.
#pragma once

#include <map>

#include "core/messages/mail_messages.h"
#include "mail/client/mail_addresses.h"
#include "mail/ui/mail_view.h"

namespace pimlet {

class MailComposeView : public MailView {
public:
    static constexpr double SEND_TIMEOUT = 10;

    explicit MailComposeView(UIMailPage& page);

    void Open(const MailAddresses::Resident& recipient);
    // The letter stays addressed to the owner that it was begun for. When the house changes hands, the editor says
    // so and sends nothing: writing to the next owner is done by choosing them.
    void OnSummaryChanged(int houseId);
    void OnLetterResult(MailResult result, int houseId);
    // While it is sending, it waits for the server's answer. An answer at any other time is ignored.
    void SetSending(bool sending);

    void LayoutPanel() override;
    void Update() override;
    void Relabel() override;
    Control* DefaultSelection() const override;

private:
    void BuildRecipientRow(const Component& well);
    void BuildPaper(const Component& well);
    void BuildFooter();

    Routine FocusInputCo();
    void OnInputChanged(const std::string& typed);
    void SaveDraft();
    void OnSendClicked();
    void Refuse(MailResult reason);
    void ShowRecipient();
    bool HasChangedHands() const { return m_recipient.OwnerKeyHash != m_addressedTo.OwnerKeyHash; }
    std::pair<int, uint64_t> DraftKey() const { return {m_addressedTo.HouseId, m_addressedTo.OwnerKeyHash}; }
    void UpdateCounter();

    // Whether the keyboard is up, and the panel has been fitted above it.
    bool UpdateMobileDock();

    Ref<Widget> m_composeHeader, m_toRow;
    Ref<StackLayout> m_wellLayout, m_paperLayout;
    Ref<Label> m_toName, m_toAddress, m_toStatus;
    Ref<Label> m_yourLetterLabel, m_signature, m_counter, m_composeHint;
    Ref<InputField> m_input;
    Ref<Button> m_sendButton;

    // Who owns the house now, and for whom the letter was begun: the one it is sent to, never changed while it is open.
    MailAddresses::Resident m_recipient, m_addressedTo;
    // By house and the owner that it was begun for: what was written for one is not shown to be sent to the next.
    std::map<std::pair<int, uint64_t>, std::string> m_drafts;
    std::optional<MailResult> m_refusal;
    bool m_sending = false;
    double m_sendTimeout = 0;

    double m_lastTypingTime = -100;
    Vec2 m_band{0, 1}; // the bottom and top of what the keyboard leaves free, as shares of the screen's height
};

} // namespace pimlet
