// This computer's identity as a house owner: a random secret, made once, that only the server is told. Records and
// summaries carry its hash, so a client knows its own house by comparing hashes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pimlet {

class HouseOwnerKey {
public:
    static constexpr uint64_t NO_OWNER = 0;
    static constexpr size_t KEY_LENGTH = 32;
    static constexpr std::string_view SAVE_KEY = "HOUSE_OWNER_KEY";

    // Whoever has it owns the house and its mail: never log it.
    static const std::string& Key();
    static uint64_t Hash();

    static bool IsValidKey(std::string_view key);
    // Never NO_OWNER.
    static uint64_t ComputeHash(std::string_view key);
    // Eight digits for logs and administrators, or "none".
    static std::string Describe(uint64_t hash);
};

} // namespace pimlet
