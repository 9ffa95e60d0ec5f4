// Mail as the server keeps it. People are the hashes of their owner keys, so mail stays theirs when a house changes
// hands. Times are UTC, written as the house records write them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/save_value.h"

namespace pimlet {

struct SavedLetter {
    int32_t Id = 0;
    uint64_t To = 0;
    uint64_t From = 0;
    int16_t FromPlayer = -1; // the sender's leaderboard id, which outlasts a change of key
    std::string FromName;
    std::string SentAt;
    std::string ReadAt;
    std::string Body;
    bool Read = false;

    void Store(StoredFields& fields) {
        fields("Id", Id)("To", To)("From", From)("FromPlayer", FromPlayer)("FromName", FromName);
        fields("SentAt", SentAt)("ReadAt", ReadAt)("Body", Body)("Read", Read);
    }
};

// The sender's copy has the letter's id and a life of its own.
struct SentCopy {
    int32_t Id = 0;
    uint64_t From = 0;
    uint64_t To = 0;
    std::string ToName;
    std::string SentAt;
    std::string Body;
    bool Read = false;

    void Store(StoredFields& fields) {
        fields("Id", Id)("From", From)("To", To)("ToName", ToName)("SentAt", SentAt)("Body", Body)("Read", Read);
    }
};

// Both lists are in order of id.
struct StoredMail {
    std::vector<SavedLetter> letters;
    std::vector<SentCopy> sent;
};

} // namespace pimlet
