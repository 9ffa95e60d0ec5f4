// Tells a returning player who moved in and out since their last visit, from a list of owners kept in their save file.
#pragma once

#include "engine/storage/save_value.h"

#include <optional>
#include <span>
#include <string>

namespace pimlet {

class HousingManager;

class HouseNews {
public:
    static constexpr std::string_view SAVE_KEY_ONLINE = "HOUSE_OWNERS_LAST_VISIT";
    static constexpr std::string_view SAVE_KEY_OFFLINE = "HOUSE_OWNERS_LAST_VISIT_OFFLINE";
    static constexpr size_t MAX_NAMES = 4;

    struct KnownOwner {
        int32_t HouseId = 0;
        uint64_t OwnerKeyHash = 0;
        std::string OwnerName;

        void Store(StoredFields& fields);
        bool operator==(const KnownOwner&) const = default;
    };
    using Owners = std::vector<KnownOwner>;

    // The server is its address, or empty for the offline game.
    static std::string GetSaveKey(std::string_view server);
    static void ShowSinceLastVisit(const HousingManager& housing, std::string_view server);
    // Keeps the list current while the player is here, so that only what they miss is news.
    static void Remember(const HousingManager& housing, std::string_view server);

    // Who owns the houses now. One whose summary has not arrived is unknown, not free: it keeps its stored owner.
    static Owners Snapshot(const HousingManager& housing, const Owners& stored);
    // The lines for the chat log.
    static std::vector<std::string> Report(const Owners& before, const Owners& now, uint64_t ownKeyHash);

private:
    static void Store(const HousingManager& housing, const std::string& key, const std::optional<Owners>& stored);
};

} // namespace pimlet
