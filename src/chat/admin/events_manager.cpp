/*
 * Carries out, on the client that owns the avatar, the flight and teleport requests that arrive
 * through the calls declared in the header. Both handlers look up the local avatar anew for each
 * request and change nothing without one.
 */
#include "chat/admin/events_manager.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/teleport/pimlet_utils.h"
#include "core/game_manager.h"

namespace pimlet {
namespace {

Ref<EventsManager> s_instance;

} // namespace

EventsManager* EventsManager::Instance() {
    return s_instance.Get();
}

void EventsManager::OnCreate() {
    s_instance = this;
}

void EventsManager::ApplySuperSaiyan(SuperSaiyanAction action) {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return;
    NetworkedThirdPersonCharacter& character = pimlet->Character();
    switch (action) {
        case SuperSaiyanAction::Off: return character.SetSuperSaiyan(false, false);
        case SuperSaiyanAction::On: return character.SetSuperSaiyan(true, false);
        // NoClip flips only the second flag and keeps the mode on, so repeating it does not end
        // the flight. The default case flips the mode itself and clears the second flag.
        case SuperSaiyanAction::NoClip: return character.SetSuperSaiyan(true, !character.IsNoClip());
        default: return character.SetSuperSaiyan(!character.IsSuperSaiyan(), false);
    }
}

void EventsManager::TeleportOwnedPimlet(Vec3 position, Quat rotation) {
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return Log::Warning("[Teleport] No owned pimlet to teleport.");
    if (IsFinite(position)) PimletUtils::TeleportWithFade(*pimlet, position, rotation);
}

} // namespace pimlet
