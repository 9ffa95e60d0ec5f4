// The local player's mailbox and sent box, as the server last told them. What the player does to them shows at once;
// the server is told, and answers only to a letter that is sent.
#pragma once

#include <set>

#include "core/messages/mail_messages.h"
#include "engine/base/signal.h"
#include "engine/net/remote_call.h"
#include "engine/scene/routine.h"

namespace pimlet {

class MailService;

class MailClient {
public:
    explicit MailClient(MailService& service);

    // Whether a mailbox has arrived on this connection.
    bool MailSupported() const { return m_mailSupported; }
    // The server's mail file could not be read: it keeps no letters and takes none until it is repaired.
    bool IsMailOff() const { return m_mailOff; }
    // Unread ones first, then the newest. A letter that is being read keeps its place until the next one arrives.
    const std::vector<MailLetter>& Letters() const { return m_clientLetters; }
    // Newest first.
    const std::vector<MailSentLetter>& SentLetters() const { return m_clientSent; }
    int UnreadLetterCount() const;

    // To the owner that the player saw: the server refuses it if the house has changed hands since.
    void RequestSendLetter(int houseId, const std::string& body, uint64_t expectedOwner);
    void MarkLetterRead(int letterId);
    void DeleteLetter(int letterId);
    void RemoveSentLetter(int letterId);
    void Clear();

    // After every change of either list.
    Signal<> MailChanged;
    // With the id of the house that was written to.
    Signal<MailResult, int> LetterResult;

    // Whether mail is off comes last, and older servers leave it out.
    TargetCall<std::vector<MailLetter>, Trailing<bool>> RpcClient_Mailbox;
    TargetCall<MailLetter> RpcClient_Letter;
    TargetCall<MailResult, int32_t> RpcClient_LetterResult;
    TargetCall<std::vector<MailSentLetter>> RpcClient_SentBox;
    TargetCall<MailSentLetter> RpcClient_SentLetter;
    TargetCall<int32_t> RpcClient_SentRead;

private:
    void OnMailbox(std::vector<MailLetter> letters, Trailing<bool> mailOff);
    void OnLetter(const MailLetter& letter);
    void OnLetterResult(MailResult result, int32_t houseId) { LetterResult(result, houseId); }
    void OnSentBox(std::vector<MailSentLetter> sent);
    void OnSentLetter(const MailSentLetter& sent);
    void OnSentRead(int32_t letterId);

    bool CanReachServer() const;
    // A list that the server sent before it heard of the player's own changes must not undo them.
    void KeepOwnChanges();
    void SortLetters();
    Routine AnnounceUnread();

    MailService& m_service;
    std::vector<MailLetter> m_clientLetters;
    std::vector<MailSentLetter> m_clientSent;
    // What the player did on this connection. Ids are never given twice, so none of these can come back rightly.
    std::set<int> m_deletedIds, m_readIds, m_removedSentIds;
    bool m_mailSupported = false;
    bool m_mailOff = false;
    RoutineHandle m_announcement;
};

} // namespace pimlet
