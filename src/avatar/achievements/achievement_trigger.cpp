/*
 * Unlocks one achievement when the zone's condition is met. Entering, staying and the per-frame
 * update each handle one trigger type and all end in Unlock, which deactivates the object; the
 * timed type shares its running flag and elapsed time between them. Apart from that, the sparkles
 * follow the local avatar's achievement state through two signals, connected from OnEnable and
 * dropped in OnDisable.
 */
#include "avatar/achievements/achievement_trigger.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"

namespace pimlet {

void AchievementTrigger::Describe(Fields& fields) {
    fields.Required("achievementId", m_achievementId)("triggerType", m_triggerType);
    fields("duration", m_duration)("emoteId", m_emoteId)("sparkles", m_sparkles);
}

void AchievementTrigger::OnEnable() {
    if (!m_sparkles || !GameManager::IsInstanced()) return;
    GameManager::Instance()->OnOwnedPimletInit.Connect(this, &AchievementTrigger::ShowSparklesWhileLocked);
    // An avatar that was ready before this object was enabled is handled directly, without waiting
    // for the signal.
    if (NetworkedPimlet* avatar = GameManager::LocalPimlet()) ShowSparklesWhileLocked(*avatar);
}

void AchievementTrigger::OnDisable() {
    m_triggering = false;
    if (GameManager::IsInstanced()) GameManager::Instance()->OnOwnedPimletInit.Disconnect(this);
    if (NetworkedPimlet* avatar = GameManager::LocalPimlet()) avatar->OnAchievementUnlocked.Disconnect(this);
}

void AchievementTrigger::ShowSparklesWhileLocked(NetworkedPimlet& avatar) {
    m_sparkles->SetActive(!avatar.IsAchievementUnlocked(m_achievementId));
    // The same avatar can come through here again after a signal or a new enable, so the old
    // connection goes first to avoid a second one.
    avatar.OnAchievementUnlocked.Disconnect(this);
    avatar.OnAchievementUnlocked.Connect(this, [this](AchievementId id) {
        if (id == m_achievementId) m_sparkles->SetActive(false);
    });
}

void AchievementTrigger::OnUpdate() {
    if (!m_triggering) return;
    m_timeElapsed += Clock::DeltaTime();
    // The time must exceed the duration: with 2 seconds and frames of 0.5, the fourth frame
    // reaches 2.0 and the fifth unlocks.
    if (m_timeElapsed > m_duration) Unlock();
}

void AchievementTrigger::OnTriggerEnter(Collider&) {
    if (!GameManager::LocalPimlet()) return;
    // Only the DURATION type arms OnUpdate, and each entry starts its count from zero.
    m_triggering = m_triggerType == TriggerType::DURATION;
    m_timeElapsed = 0;
    if (m_triggerType == TriggerType::NORMAL) Unlock();
}

void AchievementTrigger::OnTriggerStay(Collider&) {
    const NetworkedPimlet* avatar = GameManager::LocalPimlet();
    if (m_triggerType != TriggerType::EMOTE || !avatar || !avatar->Character().IsEmoting()) return;
    const EmoteData* emote = avatar->Character().EmoteDataUsed;
    if (emote && std::ranges::count(m_emoteId, emote->Index) > 0) Unlock();
}

void AchievementTrigger::OnTriggerExit(Collider&) {
    m_triggering = false;
}

void AchievementTrigger::Unlock() {
    // Cleared before the avatar check, so without a local avatar the timer stops until the zone is
    // entered again.
    m_triggering = false;
    NetworkedPimlet* avatar = GameManager::LocalPimlet();
    if (!avatar) return;
    avatar->UnlockAchievement(m_achievementId);
    Object().SetActive(false);
}

} // namespace pimlet
