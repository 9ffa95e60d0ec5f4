// What the mail service sends to its clients.
#pragma once

#include <cstdint>
#include <string>

namespace pimlet {

// A letter in a mailbox.
struct MailLetter {
    int32_t Id = 0;
    std::string FromName;
    int32_t FromHouseId = 0;
    std::string SentAt;
    std::string Body;
    bool Read = false;

    void Serialize(auto& wire) { wire(Id, FromName, FromHouseId, SentAt, Body, Read); }
    bool operator==(const MailLetter&) const = default;
};

// The sender's copy of a letter.
struct MailSentLetter {
    int32_t Id = 0;
    std::string ToName;
    int32_t ToHouseId = 0;
    std::string SentAt;
    std::string Body;
    bool Read = false;

    void Serialize(auto& wire) { wire(Id, ToName, ToHouseId, SentAt, Body, Read); }
    bool operator==(const MailSentLetter&) const = default;
};

// The server's answer to a letter.
enum class MailResult : uint8_t {
    Sent,
    NoRecipient,
    MailboxFull,
    DailyLimit,
    TooManyUnread,
    TooFast,
    RankTooLow,
    Empty,
    Unavailable,
    NoIdentity,
    // The house has changed hands since the sender saw who owned it. Only a game that names that owner hears it.
    OwnerChanged,
};

} // namespace pimlet
