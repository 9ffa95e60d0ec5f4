// On a client: the pairs that a player keeps for one server identity. Two servers started from one copied folder share
// an identity, and a hostile server may claim another's, so a player may hold several for one identity.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/save_value.h"

namespace pimlet {

struct KeptPair {
    int16_t Id = -1;
    std::string Token;
    // The server's address as the player typed it, where the pair was last given or proven. Empty for the pair that
    // the game before this one kept.
    std::string Address;
    // How often a server has taken the pair since it was given.
    int32_t Proofs = 0;

    void Store(StoredFields& fields) { fields("Id", Id)("Token", Token)("Address", Address)("Proofs", Proofs); }
};

// Puts the pair first, as the one given or proven last, at that address. Beyond `most` pairs, the one proven least
// often goes, the oldest of those: a server that makes new entries for the player again and again pushes out only its
// own, never the pair of a server that the player keeps coming back to.
void KeepPair(std::vector<KeptPair>& pairs, KeptPair pair, bool proven, size_t most);

// In the order to offer them: those last used at this address first, as a server that reads a single proof is offered
// only the first.
void OrderForAddress(std::vector<KeptPair>& pairs, std::string_view address);

} // namespace pimlet
