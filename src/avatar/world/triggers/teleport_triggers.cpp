/*
 * Moves the local avatar when she enters a volume: to a set destination, to a random spawn point,
 * or through the unstuck call for those who have fallen.
 */
#include "avatar/world/triggers/teleport_triggers.h"

#include "avatar/networked_pimlet.h"
#include "avatar/teleport/pimlet_utils.h"
#include "avatar/teleport/unstuck_service.h"
#include "core/game_manager.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"

namespace pimlet {

void TeleportTrigger::Describe(Fields& fields) {
    fields("destination", m_destination);
}

void TeleportTrigger::OnAvatarEnter(NetworkedPimlet& pimlet) {
    PimletUtils::TeleportWithFade(pimlet, m_destination.Get());
}

void TutorialExitTrigger::Describe(Fields& fields) {
    fields("destinationOverride", m_destinationOverride);
}

void TutorialExitTrigger::OnAvatarEnter(NetworkedPimlet& pimlet) {
    const SceneObject* destination =
        m_destinationOverride ? m_destinationOverride.Get() : UnstuckService::RandomSpawnPoint();
    // Without an override and without a spawn point there is nowhere to go, and she stays.
    if (destination) PimletUtils::TeleportWithFade(pimlet, destination);
}

void VoidRespawnTrigger::OnAvatarEnter(NetworkedPimlet& pimlet) {
    Rescue(pimlet);
}

void VoidRespawnTrigger::OnUpdate() {
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    const Collider* volume = Object().Get<Collider>();
    if (pimlet && volume && pimlet->Object().Position().y < volume->WorldBounds().max.y) Rescue(*pimlet);
}

void VoidRespawnTrigger::Rescue(NetworkedPimlet& pimlet) {
    // OnUpdate comes here for as long as she is below the top, so this wait is what spaces the
    // calls: after one at 10.0 s the next can come at 11.0 s.
    if (Clock::Time() < m_readyTime) return;
    m_readyTime = Clock::Time() + COOLDOWN;
    pimlet.Unstuck_Client();
}

} // namespace pimlet
