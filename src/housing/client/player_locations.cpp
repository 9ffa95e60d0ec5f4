/*
 * Samples the avatars' positions at an interval, turns each into a location, and keeps the
 * confirmed ones in one process-wide picture. Tick drops the clients whose avatar is gone,
 * resolves and observes the rest, and has the counts rebuilt only when something changed. The
 * counts are derived from the entries and are not edited on their own. The queries read that
 * picture, and the functions at the end turn a location into localized text.
 */
#include "housing/client/player_locations.h"

#include "avatar/networked_pimlet.h"
#include "core/localization/l10n.h"
#include "core/presence/rich_presence_zone.h"
#include "engine/base/process_wide.h"
#include "housing/buildings/apartment_hallway.h"
#include "housing/buildings/house_door.h"
#include "housing/housing_manager.h"

namespace pimlet {
namespace {

// Current is what the queries and counts use. Candidate is the latest sample, which may still be
// unconfirmed.
struct Entry {
    PlayerLocation Current;
    PlayerLocation Candidate;
};

// The counts hold no zeros: a house or building that nobody is in has no key at all. Clear relies
// on that when it tests them for emptiness.
struct Picture {
    std::map<int, Entry> entries; // by client id
    std::map<int, int> houseCounts;
    std::map<Ref<ApartmentHallway>, int> buildingCounts;
    double nextUpdate = 0;
    int version = 0;
    Signal<> changed;
};

ProcessWide<Picture> s_picture;

// Both are true when something changed that others can see.
bool Observe(int clientId, const PlayerLocation& location) {
    // A first sighting counts at once, with no second sample. If it is outside, nothing needs a
    // recount, as only indoor locations are counted.
    const auto [found, isNew] = s_picture->entries.try_emplace(clientId, Entry{location, location});
    if (isNew) return location.IsIndoors();

    Entry& entry = found->second;
    // With Current at A, the samples B, B confirm B on the second one. The samples B, A, B leave
    // Current at A, because the A in between replaces the candidate. Flickering at a doorway
    // therefore changes no count.
    const bool confirmed = location != entry.Current && location == entry.Candidate;
    if (confirmed) entry.Current = location;
    entry.Candidate = location;
    return confirmed;
}

bool ForgetThoseWhoLeft() {
    bool changed = false;
    std::erase_if(s_picture->entries, [&](const auto& entry) {
        const bool hasLeft = !NetworkedPimlet::Find(entry.first);
        // Read before the entry is erased. Someone who was outside is dropped without a recount.
        changed |= hasLeft && entry.second.Current.IsIndoors();
        return hasLeft;
    });
    return changed;
}

void RecountAndAnnounce() {
    Picture& picture = *s_picture;
    // Rebuilt from nothing, so that the counts cannot drift from the entries. The version goes up
    // before the signal, so a listener that reads it sees the new one.
    picture.houseCounts.clear();
    picture.buildingCounts.clear();
    for (const auto& [clientId, entry] : picture.entries) {
        if (entry.Current.Kind == PlayerLocationKind::House) ++picture.houseCounts[entry.Current.HouseId];
        // InHouse leaves Building empty, so a player in an apartment counts for that house and not
        // for the hallway outside it.
        if (entry.Current.Building) ++picture.buildingCounts[entry.Current.Building];
    }
    ++picture.version;
    picture.changed();
}

// Other players' keys are not known, so their names have to do.
bool IsHome(const NetworkedPimlet& pimlet, int houseId, const HouseSummary& summary) {
    // Needs a HousingManager; DescribeHouse calls this only after it has got a summary from one.
    if (pimlet.IsOwner()) return HousingManager::Instance()->IsLocalPlayerOwner(houseId);
    return pimlet.UserName() == summary.OwnerName;
}

std::string DescribeHouse(const NetworkedPimlet* pimlet, int houseId, const std::string& name) {
    const HousingManager* housing = HousingManager::Instance();
    const HouseSummary* summary = housing ? housing->TryGetSummary(houseId) : nullptr;
    // A house without a summary, such as one not yet received, reads as vacant too. This also
    // keeps the lines below from using a null summary.
    if (!summary || summary->IsFree()) return L10n::Format(L10n::UI, "location.vacant", name);
    if (pimlet && IsHome(*pimlet, houseId, *summary)) return L10n::Format(L10n::UI, "location.home", name);
    return L10n::Format(L10n::UI, "location.house_of", summary->OwnerName, name);
}

} // namespace

void PlayerLocations::Tick() {
    if (Clock::UnscaledTime() < s_picture->nextUpdate) return;
    s_picture->nextUpdate = Clock::UnscaledTime() + UPDATE_INTERVAL;

    bool changed = ForgetThoseWhoLeft();
    for (const auto& [clientId, pimlet] : NetworkedPimlet::ClientIdToPimlets()) {
        // Observe has to run for each player even once changed is true, or candidates would go
        // stale. The |= ensures that, where || would skip the call.
        if (pimlet && !pimlet->IsBot()) changed |= Observe(clientId, Resolve(pimlet->Object().Position()));
    }
    if (changed) RecountAndAnnounce();
}

void PlayerLocations::Clear() {
    s_picture->entries.clear();
    // Lets the next Tick sample at once instead of waiting out the old interval.
    s_picture->nextUpdate = 0;
    if (!s_picture->houseCounts.empty() || !s_picture->buildingCounts.empty()) RecountAndAnnounce();
}

int PlayerLocations::Version() {
    return s_picture->version;
}

Signal<>& PlayerLocations::Changed() {
    return s_picture->changed;
}

// The first match wins, so the order matters: a house goes before a hallway, and a hallway before
// a named zone. No match gives the default, Outside.
PlayerLocation PlayerLocations::Resolve(Vec3 position) {
    if (const HousingManager* housing = HousingManager::Instance()) {
        if (const auto houseId = housing->TryFindHouseAt(position)) return PlayerLocation::InHouse(*houseId);
    }
    if (ApartmentHallway* hallway = ApartmentHallway::TryFind(position)) return PlayerLocation::InBuilding(hallway);
    for (const auto& zone : RichPresenceZone::All()) {
        if (zone && IsNamedPlace(zone->Situation()) && zone->Contains(position))
            return PlayerLocation::AtPlace(zone->Situation());
    }
    return {};
}

PlayerLocation PlayerLocations::Get(const NetworkedPimlet& pimlet) {
    const auto known = TryGet(pimlet.ClientId());
    // Tick keeps no entry for bots or for players it has not seen yet, so theirs is worked out on
    // the spot, unconfirmed.
    return known ? *known : Resolve(pimlet.Object().Position());
}

std::optional<PlayerLocation> PlayerLocations::TryGet(int clientId) {
    const auto found = s_picture->entries.find(clientId);
    return found == s_picture->entries.end() ? std::nullopt : std::optional(found->second.Current);
}

int PlayerLocations::CountInHouse(int houseId) {
    // Looked up with find, as operator[] would insert a zero for each house asked about.
    const auto found = s_picture->houseCounts.find(houseId);
    return found == s_picture->houseCounts.end() ? 0 : found->second;
}

int PlayerLocations::CountInBuilding(ApartmentHallway* hallway) {
    const auto found = s_picture->buildingCounts.find(hallway);
    return found == s_picture->buildingCounts.end() ? 0 : found->second;
}

std::string PlayerLocations::FormatInsideCount(int count) {
    return count > 0 ? L10n::Format(L10n::UI, "location.inside_count", count) : "";
}

bool PlayerLocations::IsNamedPlace(RichPresenceSituation situation) {
    return situation == RichPresenceSituation::Church || situation == RichPresenceSituation::PimletHouse;
}

std::string PlayerLocations::GetNamedPlace(RichPresenceSituation situation) {
    // Only the two named places get past this, so the choice below needs no third case.
    if (!IsNamedPlace(situation)) return {};
    return L10n::Get(L10n::UI,
                     situation == RichPresenceSituation::Church ? "location.church" : "location.pimlet_house");
}

std::string PlayerLocations::GetPlaceName(const PlayerLocation& location) {
    if (location.Kind == PlayerLocationKind::Place) return GetNamedPlace(location.Place);
    if (location.Building) return location.Building->BuildingName();
    // The door is known only to the manager, so without one a house has no name. Outside ends here
    // as well.
    if (location.Kind != PlayerLocationKind::House || !HousingManager::IsInstanced()) return {};
    const HouseDoor* door = HousingManager::Instance()->TryGetDoor(location.HouseId);
    return door ? door->PlaceName() : "";
}

std::string PlayerLocations::Describe(const NetworkedPimlet* pimlet, const PlayerLocation& location) {
    std::string name = GetPlaceName(location);
    switch (location.Kind) {
        case PlayerLocationKind::Place: return name;
        case PlayerLocationKind::Building: return L10n::Format(L10n::UI, "location.building", name);
        case PlayerLocationKind::House: return DescribeHouse(pimlet, location.HouseId, name);
        case PlayerLocationKind::Outside: break;
    }
    return L10n::Get(L10n::UI, "location.city");
}

} // namespace pimlet
