// A line of the inbox: a letter that came, or the copy of one that went.
#pragma once

#include "core/messages/mail_messages.h"

namespace pimlet {

struct ListedLetter {
    explicit ListedLetter(const MailLetter& letter)
        : id(letter.Id),
          name(letter.FromName),
          houseId(letter.FromHouseId),
          sentAt(letter.SentAt),
          body(letter.Body),
          read(letter.Read) {}

    explicit ListedLetter(const MailSentLetter& copy)
        : id(copy.Id),
          sent(true),
          name(copy.ToName),
          houseId(copy.ToHouseId),
          sentAt(copy.SentAt),
          body(copy.Body),
          read(copy.Read) {}

    int id;
    bool sent = false;
    // Of the other person.
    std::string name;
    int houseId;
    std::string sentAt;
    std::string body;
    bool read;
};

} // namespace pimlet
