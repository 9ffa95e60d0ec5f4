/*
 * Lists the housing component types for the setup, and gives the chat commands and the HUD plain
 * functions as their way into housing. Those that need the manager look it up at each call instead
 * of keeping a pointer, because it exists only in the main scene; without one they report nothing
 * or do nothing. Where a player is comes from PlayerLocations, which needs no manager here.
 */
#include "housing/install.h"

#include "chat/commands/housing_commands.h"
#include "engine/content/setup.h"
#include "housing/buildings/apartment_elevator.h"
#include "housing/buildings/apartment_hallway.h"
#include "housing/buildings/house_door.h"
#include "housing/client/house_local_context.h"
#include "housing/client/player_locations.h"
#include "housing/house_owner_key.h"
#include "housing/housing_manager.h"
#include "housing/rooms/decoration_zone.h"
#include "housing/rooms/house_interior.h"
#include "housing/signs/apartment_directory.h"
#include "housing/signs/apartment_vacancy_sign.h"
#include "housing/signs/city_map_sign.h"
#include "housing/signs/house_deed.h"
#include "ui/hud/hud_hooks.h"

namespace pimlet {
namespace {

// No manager gives no answer at all, which differs from an answer whose house is empty because the
// player owns none.
std::optional<HousingCommands::Ownership> GetOwnership() {
    const HousingManager* housing = HousingManager::Instance();
    if (!housing) return std::nullopt;
    return HousingCommands::Ownership{housing->TryGetHouseOwnedBy(HouseOwnerKey::Hash()), housing->MinimumRank()};
}

void RequestRelease() {
    if (HousingManager* housing = HousingManager::Instance()) housing->RequestRelease();
}

HousingCommands::Whereabouts Locate(const NetworkedPimlet& pimlet) {
    const PlayerLocation location = PlayerLocations::Get(pimlet);
    return {location.IsIndoors(), PlayerLocations::GetPlaceName(location),
            PlayerLocations::Describe(&pimlet, location)};
}

void PlugIntoHud(HudHooks& hud) {
    hud.indoorPlaceOf = [](const NetworkedPimlet& pimlet) {
        return PlayerLocations::GetPlaceName(PlayerLocations::Get(pimlet));
    };
    hud.locationsVersion = PlayerLocations::Version;
    // The check for a manager must come first, since the right-hand side dereferences it.
    hud.hasHome = [] { return HousingManager::IsInstanced() && HousingManager::Instance()->TryGetLocalHome(); };
    hud.goHome = [] {
        if (HousingManager* housing = HousingManager::Instance()) housing->Local().GoHome();
    };
}

} // namespace

void InstallHousing(Setup& setup) {
    setup.Components<HousingManager, HouseInterior, DecorationZone>();
    setup.Components<ApartmentHallway, ApartmentElevator, HouseDoor>();
    setup.Components<ApartmentDirectory, ApartmentVacancySign, HouseDeed, CityMapSign>();
    // The function is handed over here, not called: it runs in the phase after the scene.
    setup.At(StartupPhase::AfterScene, &HouseLocalContext::Register);

    HousingCommands::Plug({GetOwnership, RequestRelease, Locate});
    PlugIntoHud(HudHooks::Get());
}

} // namespace pimlet
