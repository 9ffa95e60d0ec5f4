// Every letter and every sender's copy, with the rules for how many there may be and how long they stay. It knows
// nothing of houses, connections or files.
#pragma once

#include <map>
#include <optional>
#include <set>

#include "core/messages/mail_messages.h"
#include "engine/base/date_time.h"
#include "engine/base/signal.h"
#include "mail/server/stored_mail.h"

namespace pimlet {

struct MailSender {
    uint64_t ownerKeyHash = 0;
    int16_t leaderboardId = -1;
    std::string name;
};

struct MailRecipient {
    uint64_t ownerKeyHash = 0;
    std::string name;
};

class PostOffice {
public:
    // Starts afresh with this mail.
    void Open(StoredMail mail);
    const StoredMail& Mail() const { return m_mail; }

    std::vector<SavedLetter> LettersTo(uint64_t recipient) const;
    // Newest first.
    std::vector<SentCopy> CopiesFrom(uint64_t sender) const;
    // Those who keep a letter from this person, or a copy of one to them.
    std::set<uint64_t> CorrespondentsOf(uint64_t person) const;

    // After `Sent`, the letter and its copy are the last of their lists.
    MailResult Accept(const MailSender& sender, const MailRecipient& recipient, std::string body, DateTime now);

    // Each of these touches only what belongs to the one who asks.
    // Gives the sender when a copy has turned to read, and so there is somebody to tell.
    std::optional<uint64_t> MarkRead(uint64_t recipient, int letterId, DateTime now);
    void DeleteLetter(uint64_t recipient, int letterId);
    void RemoveSentCopy(uint64_t sender, int letterId);
    int ClearLettersTo(uint64_t recipient);

    void RemoveOldLetters(DateTime now);

    // Whose letters or sent copies went by the rules (age, a full mailbox, the cap on copies) since the last call.
    // Nobody is told why, but what their game shows must be sent again.
    std::set<uint64_t> TakeTrimmed() { return std::exchange(m_trimmed, {}); }

    // There is something new to save.
    Signal<> Changed;

private:
    int CountUnreadFrom(const MailSender& sender, uint64_t recipient) const;
    bool MakeRoomFor(uint64_t recipient);
    void KeepSentCopy(const SavedLetter& letter, const std::string& toName);
    int Remove(auto& list, auto predicate);
    int32_t TakeLetterId();

    StoredMail m_mail;
    // Wider than an id, so that the last id that a letter can have does not turn the next one negative.
    int64_t m_nextLetterId = 1;
    std::set<uint64_t> m_trimmed;
    // Times of sending, by leaderboard id where there is one and else by key. A restart forgets them.
    std::map<uint64_t, std::vector<DateTime>> m_lettersSentToday;
};

} // namespace pimlet
