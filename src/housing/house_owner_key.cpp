/*
 * Loads this computer's key from its save file, or makes and stores a new one, and derives the
 * 64-bit hash that stands for the owner. Both live in one process-wide identity.
 */
#include "housing/house_owner_key.h"

#include "core/saves/save_file.h"
#include "engine/base/crypto.h"
#include "engine/base/log.h"
#include "engine/base/process_wide.h"

#include <algorithm>

namespace pimlet {
namespace {

// A version 4 UUID without its hyphens.
std::string MakeKey() {
    // Two hex digits a byte: 16 bytes give the 32 characters that IsValidKey demands.
    std::vector<uint8_t> bytes = SecureRandomBytes(HouseOwnerKey::KEY_LENGTH / 2);
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    bytes[8] = (bytes[8] & 0x3F) | 0x80;
    return ToHex(bytes);
}

std::string LoadOrCreate() {
    SaveFile file("HouseKey");
    if (file.KeyExists(HouseOwnerKey::SAVE_KEY)) {
        auto stored = file.Load<std::string>(HouseOwnerKey::SAVE_KEY);
        // A stored key that fails the check is replaced, and the new one is saved over it.
        if (HouseOwnerKey::IsValidKey(stored)) return stored;
    }
    std::string key = MakeKey();
    if (file.Save(HouseOwnerKey::SAVE_KEY, key)) {
        Log::Info("[Housing] Created this computer's house key");
    } else {
        Log::Warning("[Housing] Could not write {}: the new house key lasts for this run only", file.FilePath());
    }
    return key;
}

struct Identity {
    // Must stay declared before hash, which is computed from it during initialization.
    std::string key = LoadOrCreate();
    uint64_t hash = HouseOwnerKey::ComputeHash(key);
};

ProcessWide<Identity> s_identity;

} // namespace

const std::string& HouseOwnerKey::Key() {
    return s_identity->key;
}

uint64_t HouseOwnerKey::Hash() {
    return s_identity->hash;
}

bool HouseOwnerKey::IsValidKey(std::string_view key) {
    return key.size() == KEY_LENGTH && key.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

uint64_t HouseOwnerKey::ComputeHash(std::string_view key) {
    const auto digest = Sha256(key);
    uint64_t hash = 0;
    // The first digest byte becomes the lowest. Another order would change the hashes that
    // existing records are matched by.
    for (int i = 0; i < 8; ++i) hash |= uint64_t{digest[i]} << (8 * i);
    // A hash of 0 becomes 1, as 0 means nobody.
    return std::max(hash, NO_OWNER + 1);
}

std::string HouseOwnerKey::Describe(uint64_t hash) {
    return hash == NO_OWNER ? "none" : fmt::format("{:08x}", hash >> 32);
}

} // namespace pimlet
