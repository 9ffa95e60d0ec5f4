// The client's half of the quiz: it puts the local player on the stage, takes the wrong platforms away, reports a fall
// and hands out the rewards.
#pragma once

#include <vector>

#include "avatar/teleport/unstuck_service.h"
#include "core/messages/mini_game_messages.h"
#include "core/presence/rich_presence_situation.h"
#include "engine/scene/scene_object.h"

namespace pimlet {

class Fields;
class QuizMiniGameManager;

class QuizContestant final : public IUnstuckContext, public IRichPresenceSource {
public:
    explicit QuizContestant(QuizMiniGameManager& quiz) : m_quiz(quiz) {}

    void Describe(Fields& fields);
    void Enable();
    void Disable();
    void Stop();
    void OnStateChanged(QuizState state);
    void OnRoundChanged(QuizRound round);
    void CheckSecretEmote();

    // Stays true after a fall, until the game ends.
    bool IsInGame() const { return m_wasInGame_CLIENT; }
    // Where players join. The server asks it too.
    const SceneObject* JoinZone() const { return m_participateTrigger.Get(); }
    // In answer-slot order. The server asks where they are.
    const std::vector<Ref<SceneObject>>& Platforms() const { return m_platforms; }
    // The server has taken the local player out of the game, because it saw the avatar outside the arena.
    void OnPlayersChanged();

    // Mends a join or a leave that was lost or refused.
    void ResyncParticipation(bool insideJoinZone);
    void EliminateLocalPlayer();

    bool TryUnstuck(NetworkedPimlet& pimlet) override;
    std::optional<RichPresence> TryGetPresence(const NetworkedPimlet& avatar) const override;

private:
    void SetUpHall(bool open);
    void SetPlatformSolid(int slot, bool solid);
    void TakeStartPoint();
    void DropOut(NetworkedPimlet& pimlet, std::string_view noticeKey);
    void LeaveGame();
    bool SendToEndPoint(NetworkedPimlet& pimlet);
    void FinishGame();
    void RewardQuestionReached(NetworkedPimlet& pimlet);
    void RewardSurvivor(NetworkedPimlet& pimlet);
    bool StandsOnAnswer(const NetworkedPimlet& pimlet, int answerIndex) const;

    QuizMiniGameManager& m_quiz;

    Ref<SceneObject> m_participateTrigger;
    std::vector<Ref<SceneObject>> m_platforms;
    std::vector<Ref<SceneObject>> m_startPoints; // one for each place in the list of participants
    std::vector<Ref<SceneObject>> m_endPoints;
    Ref<SceneObject> m_spectatorPoint;

    bool m_isParticipating_CLIENT = false;
    bool m_wasInGame_CLIENT = false;
    bool m_isSolo_CLIENT = false;
};

} // namespace pimlet
