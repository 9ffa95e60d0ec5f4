/*
 * Sends a player who lacks the tutorial achievement to the start point: at once when her avatar is
 * initialised, with a fade when TryUnstuck is called. Holds decides both. The area is registered
 * for unstucking and for presence from OnEnable to OnDisable.
 */
#include "avatar/world/tutorial/tutorial_area.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/teleport/pimlet_utils.h"
#include "core/game_manager.h"
#include "core/presence/rich_presence_manager.h"

namespace pimlet {

void TutorialArea::Describe(Fields& fields) {
    fields("startPoint", m_startPoint)("spawnNewPlayersHere", m_spawnNewPlayersHere);
}

void TutorialArea::OnEnable() {
    UnstuckService::Register(*this, UNSTUCK_PRIORITY);
    RichPresenceManager::Register(this);
}

void TutorialArea::OnStart() {
    GameManager::Instance()->OnOwnedPimletInit.Connect(this, [this](NetworkedPimlet& pimlet) {
        if (Holds(pimlet)) PimletUtils::TeleportTo(pimlet, StartPoint());
    });
}

void TutorialArea::OnDisable() {
    UnstuckService::Unregister(*this);
    RichPresenceManager::Unregister(this);
}

bool TutorialArea::Holds(const NetworkedPimlet& pimlet) const {
    return m_spawnNewPlayersHere && !pimlet.IsAchievementUnlocked(AchievementId::TUTORIAL);
}

bool TutorialArea::TryUnstuck(NetworkedPimlet& pimlet) {
    if (!Holds(pimlet)) return false;
    PimletUtils::TeleportWithFade(pimlet, StartPoint());
    return true;
}

std::optional<RichPresence> TutorialArea::TryGetPresence(const NetworkedPimlet& avatar) const {
    // In the air there is no ground collider, so the last answer stands: a jump inside the
    // tutorial does not end the presence.
    if (const Collider* ground = avatar.Character().Mover().GroundCollider()) {
        m_isLocalPlayerHere = ground->Object().IsInside(Object());
    }
    if (!m_isLocalPlayerHere) return {};
    return RichPresence{RichPresenceSituation::Tutorial};
}

} // namespace pimlet
