/*
 * Greets the local player when they come near, and counts the neighbours spoken to. CustomUpdate
 * measures the distance and moves a neighbour between silent, talking and hiding, which m_active
 * and m_hiding record. StartTalking shows the bubble and settles the achievements; StopTalking is
 * a routine that spans several frames. The two counts are shared by the whole process, the flags
 * belong to one neighbour.
 */
#include "avatar/neighbours/talking_npc.h"

#include "avatar/networked_pimlet.h"
#include "chat/ui_chat_bubble.h"
#include "chat/ui_chat_log.h"
#include "core/game_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

// Long enough to read the last neighbour's line first.
constexpr double SOCIAL_BUTTERFLY_DELAY = 6.5;

ProcessWide<int> s_totalCount;
ProcessWide<int> s_talkedCount;

} // namespace

int TalkingNPC::TotalTalkingNPCCount() {
    return *s_totalCount;
}
int TalkingNPC::TalkedTalkingNPCCount() {
    return *s_talkedCount;
}

void TalkingNPC::Describe(Fields& fields) {
    fields.Required("canvas", m_canvas).Required("chatBubble", m_chatBubble)("voiceLine", m_voiceLine);
    fields("distanceStartChatting", m_distanceStartChatting)("distanceStopChatting", m_distanceStopChatting);
    fields("countTowardsAchievement", m_countTowardsAchievement)("talkAchievement", m_talkAchievement);
}

void TalkingNPC::OnStart() {
    // The total grows as neighbours start, so it leaves out those that have not started yet.
    if (m_countTowardsAchievement) ++*s_totalCount;
}

// Deactivation ends StopTalking half-way, which would leave the neighbour mute for good.
void TalkingNPC::OnDisable() {
    m_hiding = false;
}

void TalkingNPC::CustomUpdate() {
    NetworkedPimlet* player = GameManager::LocalPimlet();
    if (!player || !player->IsClient() || m_hiding || !IsActiveAndEnabled()) return;
    const float distance = glm::distance(Object().Position(), player->Object().Position());
    // The gap between the two distances stops flicker at the edge. With 3 and 3.5, a player at 3.2
    // keeps a talking neighbour talking and a silent one silent.
    if (m_active && distance > m_distanceStopChatting) {
        StartRoutine(StopTalking());
    } else if (!m_active && distance < m_distanceStartChatting) {
        StartTalking(*player);
    }
}

void TalkingNPC::StartTalking(NetworkedPimlet& player) {
    m_active = true;
    m_canvas->SetActive(true);
    m_chatBubble->Show(UIChatBubble::UNTIL_HIDDEN, false);
    if (m_voiceLine) Audio::PlayOneShotAttached(m_voiceLine, &Object());
    if (auto* animator = Object().GetInChildren<Animator>()) animator->SetTrigger("Greet");

    const bool hasAchievement = m_talkAchievement > AchievementId::NONE && m_talkAchievement < AchievementId::COUNT;
    // The exchange returns the old flag, so walking up again unlocks nothing twice.
    if (hasAchievement && !std::exchange(m_talkAchievementUnlocked, true)) player.UnlockAchievement(m_talkAchievement);
    if (m_countTowardsAchievement && !std::exchange(m_alreadyTalkedTo, true)) CountConversation();
}

void TalkingNPC::CountConversation() {
    const int count = ++*s_talkedCount;
    const bool isEnough = count >= SOCIAL_BUTTERFLY_NPC_COUNT;
    if (isEnough) StartRoutine(UnlockSocialButterfly());
    // Short of the goal the message counts towards 33, as in 32 of 33. From then on it counts
    // towards the real total, as in 33 of 40 when 40 have started.
    const int total = isEnough ? TotalTalkingNPCCount() : SOCIAL_BUTTERFLY_NPC_COUNT;
    UIChatLog::Post(L10n::Format(L10n::UI, "chat.talked_npcs", count, total), true);
}

Routine TalkingNPC::StopTalking() {
    m_active = false;
    // Blocks CustomUpdate until the canvas is off. Otherwise a player who returned during the wait
    // would start a talk whose canvas this routine then switches off.
    m_hiding = true;
    co_await Seconds(m_chatBubble->HideYield());
    m_canvas->SetActive(false);
    m_hiding = false;
}

Routine TalkingNPC::UnlockSocialButterfly() {
    co_await Seconds(SOCIAL_BUTTERFLY_DELAY);
    // Looked up only after the wait, as the avatar may have gone or changed meanwhile.
    if (NetworkedPimlet* player = GameManager::LocalPimlet())
        player->UnlockAchievement(AchievementId::SOCIAL_BUTTERFLY);
}

} // namespace pimlet
