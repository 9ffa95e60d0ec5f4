/*
 * Turns the local avatar's contact with trigger volumes into calls on the race manager. Joining
 * and leaving go to the server as requests, while the finish line, checkpoint and respawn are
 * handled through direct calls. The join zone also reports its occupancy at intervals, beside the
 * enter and exit events.
 */
#include "minigames/race/course/race_volumes.h"

#include "avatar/teleport/pimlet_utils.h"
#include "engine/audio/audio.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "minigames/race/race_mini_game_manager.h"

namespace pimlet {

void RaceVolume::Describe(Fields& fields) {
    fields.Required("raceMiniGameManager", m_raceMiniGameManager);
}

void RaceMiniGameTrigger::Describe(Fields& fields) {
    RaceVolume::Describe(fields);
    fields("type", m_type)("triggerEventRef", m_triggerEventRef);
}

void RaceMiniGameTrigger::OnCreate() {
    m_collider = Object().Get<Collider>();
}

bool RaceMiniGameTrigger::IsLiveJoinZone() const {
    return m_type == EType::PARTICIPATE && m_raceMiniGameManager->IsClient();
}

void RaceMiniGameTrigger::OnUpdate() {
    if (!IsLiveJoinZone() || Clock::UnscaledTime() < m_nextResyncTime) return;
    m_nextResyncTime = Clock::UnscaledTime() + RESYNC_INTERVAL;
    // Sends the actual position, inside or not, so that participation does not hang on the enter
    // and exit events alone.
    m_raceMiniGameManager->ResyncParticipation(PimletUtils::IsOwnedInsideVolume(m_collider.Get()));
}

void RaceMiniGameTrigger::OnAvatarEnter(NetworkedPimlet&) {
    if (m_type == EType::PARTICIPATE) {
        // Reached for a join zone, which then plays its sound without waiting for the server's
        // answer.
        m_raceMiniGameManager->StartParticipating_ServerRpc();
    } else if (m_raceMiniGameManager->ReachFinishLine()) {
        // An accepted finish switches the trigger off, so it cannot count twice. LocalRacer
        // switches it on again when the race is idle or in preparation.
        Object().SetActive(false);
    } else {
        // A refused finish stays silent and leaves the trigger on for another try.
        return;
    }
    Audio::PlayOneShot(m_triggerEventRef);
}

void RaceMiniGameTrigger::OnAvatarExit() {
    if (IsLiveJoinZone()) m_raceMiniGameManager->StopParticipating_ServerRpc();
}

void CheckpointTrigger::OnAvatarEnter(NetworkedPimlet&) {
    m_raceMiniGameManager->TryEnableCheckpoint();
}

void RespawnTrigger::OnAvatarEnter(NetworkedPimlet&) {
    m_raceMiniGameManager->RespawnLocalPlayer();
}

} // namespace pimlet
