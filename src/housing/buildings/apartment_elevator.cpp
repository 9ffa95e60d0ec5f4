/*
 * Lets the local player use a stop and ride to another one. Interact hands the stop to the
 * decorator interface, and Ride does the move. A ride claims the transition state shared with the
 * doors, teleports while the screen is black, and gives the claim back when the fade completes.
 */
#include "housing/buildings/apartment_elevator.h"

#include "avatar/networked_pimlet.h"
#include "avatar/teleport/pimlet_utils.h"
#include "avatar/world/doors/door_marker.h"
#include "core/game_manager.h"
#include "core/localization/l10n.h"
#include "engine/audio/audio.h"
#include "housing/buildings/apartment_hallway.h"
#include "housing/buildings/house_door.h"
#include "housing/decorator_hooks.h"
#include "ui/overlays/screen_fader.h"

namespace pimlet {

void ApartmentElevator::Describe(Fields& fields) {
    fields("building", m_building)("floor", m_floor)("apartments", m_apartments);
    fields("arrivalPoint", m_arrivalPoint)("promptAnchor", m_promptAnchor)("dingSound", m_dingSound);
}

ApartmentHallway* ApartmentElevator::Building() const {
    return m_building ? m_building.Get() : Object().GetInParents<ApartmentHallway>();
}

std::string ApartmentElevator::FloorLabel() const {
    return fmt::format("{}F", m_floor + 1);
}

std::vector<HouseDoor*> ApartmentElevator::Apartments() const {
    std::vector<HouseDoor*> doors;
    for (const Ref<HouseDoor>& door : m_apartments) {
        // Empty references are dropped, so callers can use every pointer in the list without a
        // check.
        if (door) doors.push_back(door.Get());
    }
    return doors;
}

bool ApartmentElevator::Serves(int houseId) const {
    return std::ranges::count(Apartments(), houseId, &HouseDoor::HouseId) > 0;
}

bool ApartmentElevator::CanInteract() const {
    return Building() && IHouseDecorator::Idle() && DoorMarker::CanStartTransition();
}

void ApartmentElevator::Interact() {
    if (CanInteract()) IHouseDecorator::Idle()->OpenElevator(*this);
}

std::string ApartmentElevator::InteractionPrompt() const {
    return L10n::Get(L10n::UI, "prompt.elevator");
}

void ApartmentElevator::Ride(ApartmentElevator& destination) {
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet || &destination == this) return;
    ScreenFader* fader = ScreenFader::Instance();
    // With no fader the move is immediate, without the ding. This comes before the claim below,
    // because only the end of a fade releases it.
    if (!fader) return PimletUtils::TeleportTo(*pimlet, &destination.ArrivalPoint());
    // Claims the transition; if it is refused, the ride is dropped without any effect.
    if (!DoorMarker::TryBeginOtherTransition()) return;

    // Runs later, in the middle of the fade, when the rider may have despawned. It therefore holds
    // references and its own copy of this stop's ding instead of using the component.
    const auto arrive = [rider = Ref(pimlet), place = Ref(&destination.ArrivalPoint()), ding = m_dingSound] {
        if (rider && rider->IsSpawned()) PimletUtils::TeleportTo(*rider, place.Get());
        if (ding) Audio::PlayOneShot(ding);
    };
    // The claim lasts through the fade out, the hold and the fade in, 1.3 seconds in all, and is
    // then ended with ARRIVAL_COOLDOWN.
    fader->FadeTransition(
        {.onBlack = arrive, .outDuration = 0.3f, .inDuration = 0.4f, .holdDuration = 0.6f, .onComplete = [] {
             DoorMarker::EndOtherTransition(ARRIVAL_COOLDOWN);
         }});
}

} // namespace pimlet
