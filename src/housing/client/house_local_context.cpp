/*
 * Registers one source that answers from the local player's house first and from the avatar's
 * position second.
 */
#include "housing/client/house_local_context.h"

#include "avatar/networked_pimlet.h"
#include "core/presence/rich_presence_manager.h"
#include "housing/buildings/apartment_hallway.h"
#include "housing/housing_manager.h"

namespace pimlet {

void HouseLocalContext::Register() {
    // Registration hands out a pointer, so the instance has to live as long as the program.
    static const HouseLocalContext instance;
    RichPresenceManager::Register(&instance);
}

std::optional<RichPresence> HouseLocalContext::TryGetPresence(const NetworkedPimlet& avatar) const {
    const HousingManager* housing = HousingManager::Instance();
    if (!housing) return std::nullopt;

    // Being in a house settles the answer, so the hallway search runs only outside one.
    if (const int houseId = housing->Local().LocalHouseId(); houseId != NO_HOUSE) {
        const bool isHome = housing->IsLocalPlayerOwner(houseId);
        return RichPresence{isHome ? RichPresenceSituation::HouseHome : RichPresenceSituation::HouseVisit};
    }
    if (!ApartmentHallway::TryFind(avatar.Object().Position())) return std::nullopt;
    return RichPresence{RichPresenceSituation::ApartmentHallway};
}

} // namespace pimlet
