/*
 * Compares the stored list of house owners with the present one and posts the differences to the
 * chat log. ShowSinceLastVisit loads the old list, reports on it and then stores the new one,
 * while Remember stores without reporting. Both build the new list with Snapshot, which needs the
 * old one to fill in houses whose summary has not arrived. Owners are compared by key hash and not
 * by house, so a move from one house to another is no news.
 */
#include "housing/client/house_news.h"

#include <set>

#include "chat/ui_chat_log.h"
#include "core/localization/l10n.h"
#include "core/saves/save_utils.h"
#include "engine/base/text.h"
#include "housing/client/per_server_key.h"
#include "housing/house_owner_key.h"
#include "housing/housing_manager.h"

namespace pimlet {
namespace {

using KnownOwner = HouseNews::KnownOwner;
using Owners = HouseNews::Owners;

// Nothing means that there is no list to compare with, which is not the same as an empty list:
// after an empty one, every owner but the player is news.
std::optional<Owners> LoadStored(const std::string& key) {
    if (!SaveUtils::KeyExists(key)) return std::nullopt;
    const auto stored = SaveUtils::File().TryLoad<std::vector<std::optional<KnownOwner>>>(key);
    if (!stored) return std::nullopt;

    Owners owners;
    for (const std::optional<KnownOwner>& owner : *stored) {
        if (owner && owner->OwnerKeyHash != HouseOwnerKey::NO_OWNER) owners.push_back(*owner);
    }
    return owners;
}

bool Holds(const Owners& owners, uint64_t keyHash) {
    return std::ranges::count(owners, keyHash, &KnownOwner::OwnerKeyHash) > 0;
}

// Without angle brackets a name cannot form a rich text tag in the line it is put into.
std::string Clean(std::string name) {
    if (name.empty()) return "?";
    std::erase_if(name, [](char c) { return c == '<' || c == '>'; });
    return name;
}

// The neighbours who are among `these` and not among `those`.
std::vector<std::string> NamesOnlyIn(const Owners& these, const Owners& those, uint64_t ownKeyHash) {
    std::vector<std::string> names;
    // Starting with the player's own key keeps them out of the names, and the set lists an owner
    // of several houses once.
    std::set<uint64_t> listed{ownKeyHash};
    for (const KnownOwner& owner : these) {
        if (!Holds(those, owner.OwnerKeyHash) && listed.insert(owner.OwnerKeyHash).second)
            names.push_back(Clean(owner.OwnerName));
    }
    return names;
}

std::string ListNames(std::span<const std::string> names) {
    if (names.size() <= HouseNews::MAX_NAMES) return Join(names, ", ");
    // Six names become the first four and "+2".
    return fmt::format("{} +{}", Join(names.first(HouseNews::MAX_NAMES), ", "), names.size() - HouseNews::MAX_NAMES);
}

} // namespace

void HouseNews::KnownOwner::Store(StoredFields& fields) {
    fields("HouseId", HouseId)("OwnerKeyHash", OwnerKeyHash)("OwnerName", OwnerName);
}

std::string HouseNews::GetSaveKey(std::string_view server) {
    return PerServerKey(SAVE_KEY_ONLINE, SAVE_KEY_OFFLINE, server);
}

// Frozen houses all read free, so there is no news to tell and the list is kept for when they are back.
void HouseNews::ShowSinceLastVisit(const HousingManager& housing, std::string_view server) {
    if (housing.AreHousesFrozen()) return;
    const std::string key = GetSaveKey(server);
    auto stored = LoadStored(key);
    // The one list that all servers shared before each had its own is most likely of the server played on then,
    // which is most likely this one: the first server visited since takes it over, so that its news is not lost.
    const std::string shared(SAVE_KEY_ONLINE);
    const bool takesOver = !stored && !server.empty() && SaveUtils::KeyExists(shared);
    if (takesOver) stored = LoadStored(shared);

    if (stored) {
        // Snapshot gets the same list that Report compares with, so a house without a summary has
        // the same owner on both sides and makes no news.
        for (const std::string& line : Report(*stored, Snapshot(housing, *stored), HouseOwnerKey::Hash()))
            UIChatLog::Post(line);
    }
    Store(housing, key, stored);
    // The shared list goes only after this server's own has been stored, and no later server can
    // take it over.
    if (takesOver) SaveUtils::DeleteKey(shared);
}

void HouseNews::Remember(const HousingManager& housing, std::string_view server) {
    if (housing.AreHousesFrozen()) return;
    const std::string key = GetSaveKey(server);
    Store(housing, key, LoadStored(key));
}

void HouseNews::Store(const HousingManager& housing, const std::string& key, const std::optional<Owners>& stored) {
    const Owners now = Snapshot(housing, stored.value_or(Owners{}));
    // A missing list differs from any list, so even an empty one is saved the first time. The key
    // is checked too because `stored` may have come from the shared list: it can equal `now` while
    // this server has no list yet.
    if (now != stored || !SaveUtils::KeyExists(key)) SaveUtils::Save(key, now);
}

Owners HouseNews::Snapshot(const HousingManager& housing, const Owners& stored) {
    Owners owners;
    for (const int houseId : housing.HouseIds()) {
        if (const HouseSummary* summary = housing.TryGetSummary(houseId)) {
            // Free houses are left out, so an owner who gave up their only house is missing from
            // the list, which Report reads as moving out.
            if (!summary->IsFree()) owners.push_back({houseId, summary->OwnerKeyHash, summary->OwnerName});
        } else if (const auto known = std::ranges::find(stored, houseId, &KnownOwner::HouseId); known != stored.end()) {
            owners.push_back(*known);
        }
    }
    return owners;
}

std::vector<std::string> HouseNews::Report(const Owners& before, const Owners& now, uint64_t ownKeyHash) {
    std::vector<std::string> lines;
    // The player's own loss gets a line of its own, and only when they hold no house at all any
    // more.
    if (Holds(before, ownKeyHash) && !Holds(now, ownKeyHash))
        lines.push_back("[System] " + L10n::Get(L10n::UI, "housing.news_lost"));

    std::vector<std::string> moves;
    if (const auto names = NamesOnlyIn(now, before, ownKeyHash); !names.empty())
        moves.push_back(L10n::Format(L10n::UI, "housing.news_in", ListNames(names)));
    if (const auto names = NamesOnlyIn(before, now, ownKeyHash); !names.empty())
        moves.push_back(L10n::Format(L10n::UI, "housing.news_out", ListNames(names)));
    if (!moves.empty())
        lines.push_back(fmt::format("[{}] {}", L10n::Get(L10n::UI, "housing.news"), Join(moves, "  ·  ")));
    return lines;
}

} // namespace pimlet
