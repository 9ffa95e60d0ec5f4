/*
 * Combines house summaries and doors with the avatars in town to describe who can be written to,
 * and builds the closing line of a letter. Neighbours gathers its entries through ResidentOf,
 * which takes the address from GetPlaceName. Without a HousingManager the lookups give empty
 * results instead of failing.
 */
#include "mail/client/mail_addresses.h"

#include <algorithm>

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "engine/base/text.h"
#include "housing/buildings/house_door.h"
#include "housing/housing_manager.h"

namespace pimlet::MailAddresses {
namespace {

// A bot that bears the owner's name doesn't make the owner count as online.
bool IsOnline(const std::string& userName) {
    return !userName.empty() && std::ranges::any_of(NetworkedPimlet::All(), [&](const NetworkedPimlet* pimlet) {
        return !pimlet->IsBot() && pimlet->UserName() == userName;
    });
}

} // namespace

std::string GetPlaceName(int houseId) {
    const HousingManager* housing = HousingManager::Instance();
    const HouseDoor* door = housing ? housing->TryGetDoor(houseId) : nullptr;
    return door ? door->PlaceName() : "";
}

std::optional<Resident> ResidentOf(int houseId) {
    const HousingManager* housing = HousingManager::Instance();
    const HouseSummary* summary = housing ? housing->TryGetSummary(houseId) : nullptr;
    if (!summary || summary->IsFree()) return std::nullopt;
    return Resident{houseId, summary->OwnerKeyHash, summary->OwnerName, GetPlaceName(houseId),
                    IsOnline(summary->OwnerName)};
}

std::vector<Resident> Neighbours() {
    std::vector<Resident> neighbours;
    const HousingManager* housing = HousingManager::Instance();
    if (!housing) return neighbours;
    for (const int houseId : housing->HouseIds()) {
        // The player's own houses are left out here; free and unknown ones drop out because
        // ResidentOf gives nothing for them.
        auto resident = housing->IsLocalPlayerOwner(houseId) ? std::nullopt : ResidentOf(houseId);
        if (resident) neighbours.push_back(std::move(*resident));
    }
    // False sorts before true, hence the negated Online. Names are compared in upper case, so
    // "anna" comes before "Bob", and equal names keep the order of HouseIds.
    std::ranges::stable_sort(neighbours, {},
                             [](const Resident& each) { return std::pair(!each.Online, ToUpper(each.Name)); });
    return neighbours;
}

// "Ann" with "Mill 3" gives "— Ann · Mill 3"; without an address the separator goes too.
std::string Signature(const std::string& name, const std::string& address) {
    return "— " + name + (address.empty() ? "" : " · " + address);
}

std::string OwnSignature() {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    const HousingManager* housing = HousingManager::Instance();
    const HouseDoor* home = housing ? housing->TryGetLocalHome() : nullptr;
    return Signature(pimlet ? pimlet->UserName() : "", home ? home->PlaceName() : "");
}

} // namespace pimlet::MailAddresses
