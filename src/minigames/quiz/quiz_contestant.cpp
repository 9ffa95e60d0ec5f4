/*
 * Runs the local player's side of a quiz, from the join pad to the start point and on to
 * elimination, leaving or victory. The quiz manager reports states, rounds and list changes; this
 * class answers with teleports, rewards and calls to the server. Two flags carry the player's
 * standing: m_wasInGame_CLIENT holds from the start point until LeaveGame, while
 * m_isParticipating_CLIENT already ends in DropOut. A player with only the first is a spectator.
 */
#include "minigames/quiz/quiz_contestant.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/teleport/pimlet_utils.h"
#include "chat/ui_chat_log.h"
#include "core/catalogues/emote_data.h"
#include "core/game_manager.h"
#include "core/presence/rich_presence_manager.h"
#include "minigames/quiz/quiz_mini_game_manager.h"
#include "minigames/quiz/rules/quiz_points.h"
#include "minigames/quiz/show/quiz_platform.h"

namespace pimlet {

void QuizContestant::Describe(Fields& fields) {
    fields("participateTrigger", m_participateTrigger)("platforms", m_platforms);
    fields("startPoints", m_startPoints)("endPoints", m_endPoints)("spectatorPoint", m_spectatorPoint);
}

void QuizContestant::Enable() {
    UnstuckService::Register(*this);
    RichPresenceManager::Register(this);
}

void QuizContestant::Disable() {
    UnstuckService::Unregister(*this);
    RichPresenceManager::Unregister(this);
}

void QuizContestant::Stop() {
    // Without this a player whose quiz stops midway would keep the double jump suspended.
    if (m_wasInGame_CLIENT) LeaveGame();
}

void QuizContestant::OnStateChanged(QuizState state) {
    switch (state) {
        // A client that was away, or whose server took a join in the tick that it reopened, has not seen IDLE.
        case QuizState::IDLE:
        case QuizState::PREPARATION: return SetUpHall(true);
        // The platforms are made solid before the player is moved to a start point.
        case QuizState::STARTING: SetUpHall(false); return TakeStartPoint();
        case QuizState::STARTED: return;
        case QuizState::ENDED: return FinishGame();
    }
}

void QuizContestant::OnRoundChanged(QuizRound round) {
    if (m_quiz.State() != QuizState::STARTED) return;
    for (int slot = 0; slot < std::ssize(m_platforms); ++slot) {
        // In the reveal only the correct slots stay solid; every other round makes all of them
        // solid again.
        SetPlatformSolid(slot, round != QuizRound::REVEAL || m_quiz.IsCorrectSlot(slot));
    }
}

void QuizContestant::SetUpHall(bool open) {
    if (m_participateTrigger) m_participateTrigger->SetActive(open);
    for (int slot = 0; slot < std::ssize(m_platforms); ++slot) SetPlatformSolid(slot, true);
}

void QuizContestant::SetPlatformSolid(int slot, bool solid) {
    SceneObject* object = m_platforms[slot].Get();
    if (!object) return;
    if (auto* platform = object->Get<QuizPlatform>()) return platform->SetSolid(solid);
    // An object without a QuizPlatform is switched off whole instead.
    object->SetActive(solid);
}

void QuizContestant::ResyncParticipation(bool insideJoinZone) {
    // Acts only when the zone and the server's list disagree, so it can be called repeatedly. A
    // player refused for being away or for a full quiz is tried again by a later call.
    if (!m_quiz.IsOpen() || insideJoinZone == m_quiz.IsLocalPlayerListed()) return;
    if (!insideJoinZone) return m_quiz.StopParticipating_ServerRpc();
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (pimlet && !pimlet->IsAfk() && !m_quiz.IsFull()) m_quiz.StartParticipating_ServerRpc();
}

void QuizContestant::TakeStartPoint() {
    // The place in the participant list picks the start point: the first participant takes
    // m_startPoints[0]. A player who is not listed stays put.
    const int place = m_quiz.ParticipantsIds().IndexOf(m_quiz.LocalClientId());
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (place < 0 || !pimlet) return;
    if (place >= std::ssize(m_startPoints) || !m_startPoints[place]) {
        // Left on the pad, the player could never fall and would win every game.
        Log::Error("[Quiz] There is no start point for participant {}", place + 1);
        return m_quiz.Eliminate_ServerRpc();
    }
    m_isParticipating_CLIENT = m_wasInGame_CLIENT = true;
    // Fixed at the start, because DropOut and RewardSurvivor pay a lone player by other rules.
    m_isSolo_CLIENT = m_quiz.ParticipantsIds().Count() == 1;
    PimletUtils::SetOwnedDoubleJumpSuspended(m_quiz, true);
    PimletUtils::TeleportTo(*pimlet, m_startPoints[place].Get());
}

void QuizContestant::EliminateLocalPlayer() {
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet || !m_quiz.IsUnderWay() || !m_isParticipating_CLIENT) return;
    // This clears the participation flag, so a second call stops at the check above.
    // m_wasInGame_CLIENT stays set, which keeps the player a spectator until the quiz ends.
    DropOut(*pimlet, "quiz.eliminated");
    PimletUtils::SetOwnedDoubleJumpSuspended(m_quiz, false);
    if (!m_spectatorPoint) return;
    // Asked for first, since it applies to the next teleport.
    PimletUtils::PlayFxOnNextTeleport(*pimlet);
    PimletUtils::TeleportWithFade(*pimlet, m_spectatorPoint.Get());
}

// As by getting unstuck, but the avatar is left where it has been taken.
void QuizContestant::OnPlayersChanged() {
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    // Catches a player whom the server took off the list. An elimination begun on this client has
    // already cleared the flag in DropOut, so it brings no second notice.
    if (!pimlet || !m_isParticipating_CLIENT || !m_quiz.IsUnderWay() || m_quiz.IsLocalPlayerListed()) return;
    DropOut(*pimlet, "quiz.left");
    LeaveGame();
}

bool QuizContestant::TryUnstuck(NetworkedPimlet& pimlet) {
    if (!m_wasInGame_CLIENT) return false;
    // A spectator has dropped out already and is only released and moved. With no end points the
    // game is still left, but the result is false.
    if (m_isParticipating_CLIENT) DropOut(pimlet, "quiz.left");
    LeaveGame();
    return SendToEndPoint(pimlet);
}

void QuizContestant::DropOut(NetworkedPimlet& pimlet, std::string_view noticeKey) {
    m_isParticipating_CLIENT = false;
    m_quiz.Eliminate_ServerRpc();
    UIChatLog::Post(L10n::Get(L10n::UI, noticeKey), /*tempOnly=*/true);
    // A lone player has nobody to outlast and is paid for the question reached, but not for
    // leaving before the questions have started.
    if (m_isSolo_CLIENT && m_quiz.State() == QuizState::STARTED) RewardQuestionReached(pimlet);
}

void QuizContestant::LeaveGame() {
    m_isParticipating_CLIENT = m_wasInGame_CLIENT = false;
    PimletUtils::SetOwnedDoubleJumpSuspended(m_quiz, false);
}

bool QuizContestant::SendToEndPoint(NetworkedPimlet& pimlet) {
    if (m_endPoints.empty()) return false;
    PimletUtils::TeleportWithFade(pimlet, Random::Shared().Pick(m_endPoints).Get());
    return true;
}

void QuizContestant::FinishGame() {
    if (!m_wasInGame_CLIENT) return;
    // Spectators are released here too. Only a player still on the list goes on to the end point
    // and the reward.
    LeaveGame();
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet || !m_quiz.IsLocalPlayerListed()) return;
    SendToEndPoint(*pimlet);
    RewardSurvivor(*pimlet);
}

void QuizContestant::RewardQuestionReached(NetworkedPimlet& pimlet) {
    const int question = m_quiz.QuestionNumber();
    // The achievement does not depend on the points, so it is checked before the return for zero
    // points.
    if (question >= QuizPoints::SMARTEST_SWORD_SOLO_QUESTION) pimlet.UnlockAchievement(AchievementId::SMARTEST_SWORD);
    const int16_t points = QuizPoints::ForReaching(question);
    if (points == 0) return;
    pimlet.AddMiniGamePoints(points);
    UIChatLog::Post(L10n::Format(L10n::UI, "quiz.reached_points", question, points));
}

void QuizContestant::RewardSurvivor(NetworkedPimlet& pimlet) {
    pimlet.UnlockAchievement(AchievementId::SMARTEST_SWORD);
    // A lone survivor earns a fixed sum; in a group the points depend on how many were eliminated
    // and on the question reached. If that comes to zero, the message names no points.
    const int16_t points = m_isSolo_CLIENT
                               ? QuizPoints::SOLO_PERFECT_POINTS
                               : QuizPoints::ForSurviving(m_quiz.EliminatedIds().Count(), m_quiz.QuestionNumber());
    pimlet.AddMiniGamePoints(points);
    UIChatLog::Post(points > 0 ? L10n::Format(L10n::UI, "quiz.won_points", points) : L10n::Get(L10n::UI, "quiz.won"));
}

void QuizContestant::CheckSecretEmote() {
    if (!m_isParticipating_CLIENT) return;
    if (!m_quiz.IsIn(QuizRound::SHOWING_QUESTION) && !m_quiz.IsIn(QuizRound::REVEAL)) return;
    const QuizQuestion* question = m_quiz.CurrentQuestion();
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!question || !question->HasSecretEmote() || !pimlet) return;
    // Ends the check once the achievement is held, so holding the emote does not unlock it again.
    if (pimlet->IsAchievementUnlocked(question->SecretEmoteAchievement)) return;

    const NetworkedThirdPersonCharacter& character = pimlet->Character();
    const EmoteData* emote = character.IsEmoting() ? character.EmoteDataUsed : nullptr;
    if (emote && emote->Index == question->SecretEmote && StandsOnAnswer(*pimlet, question->SecretEmoteAnswer)) {
        pimlet->UnlockAchievement(question->SecretEmoteAchievement);
    }
}

bool QuizContestant::StandsOnAnswer(const NetworkedPimlet& pimlet, int answerIndex) const {
    const std::vector<int> order = m_quiz.GetAnswerOrder();
    // The order maps slots to answers: with 2, 0, 3, 1, answer 3 lies in slot 2. An answer that is
    // not found gives a slot equal to the size, which the next line rejects.
    const auto slot = std::ranges::find(order, answerIndex) - order.begin();
    if (slot >= std::ssize(order) || slot >= std::ssize(m_platforms) || !m_platforms[slot]) return false;
    // A player in mid-air has no ground collider and so stands on no answer.
    const Collider* ground = pimlet.Character().Mover().GroundCollider();
    return ground && ground->Object().IsInside(*m_platforms[slot]);
}

std::optional<RichPresence> QuizContestant::TryGetPresence(const NetworkedPimlet&) const {
    if (!m_wasInGame_CLIENT) return std::nullopt;
    const auto situation =
        m_isParticipating_CLIENT ? RichPresenceSituation::QuizPlaying : RichPresenceSituation::QuizSpectating;
    // The number is raised to at least 1, for the time before the first question.
    return RichPresence{situation, std::max(m_quiz.QuestionNumber(), 1)};
}

} // namespace pimlet
