/*
 * Tells the quiz when the local avatar crosses the volume. The join zone sends joins and leaves to
 * the server, and the void hands the fall to the contestant. Between crossings the join zone keeps
 * reporting whether the avatar is inside.
 */
#include "minigames/quiz/quiz_mini_game_trigger.h"

#include "avatar/teleport/pimlet_utils.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "minigames/quiz/quiz_mini_game_manager.h"

namespace pimlet {

void QuizMiniGameTrigger::Describe(Fields& fields) {
    fields("type", m_type).Required("manager", m_manager)("sound", m_triggerEventRef);
}

void QuizMiniGameTrigger::OnCreate() {
    m_collider = Object().Get<Collider>();
}

bool QuizMiniGameTrigger::IsLiveJoinZone() const {
    return m_type == EType::PARTICIPATE && m_manager && m_manager->IsClient();
}

void QuizMiniGameTrigger::OnUpdate() {
    if (!IsLiveJoinZone() || Clock::UnscaledTime() < m_nextResyncTime) return;
    // Counts from now rather than from the missed time, so a long frame brings one resync and not
    // a burst.
    m_nextResyncTime = Clock::UnscaledTime() + RESYNC_INTERVAL;
    m_manager->Contestant().ResyncParticipation(PimletUtils::IsOwnedInsideVolume(m_collider.Get()));
}

void QuizMiniGameTrigger::OnAvatarEnter(NetworkedPimlet&) {
    if (IsLiveJoinZone()) m_manager->StartParticipating_ServerRpc();
    if (m_type == EType::VOID) m_manager->Contestant().EliminateLocalPlayer();
    Audio::PlayOneShot(m_triggerEventRef);
}

void QuizMiniGameTrigger::OnAvatarExit() {
    if (IsLiveJoinZone()) m_manager->StopParticipating_ServerRpc();
}

} // namespace pimlet
