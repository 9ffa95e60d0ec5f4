// The server's half of the quiz: who takes part, the phases and rounds, and the choice of questions. It never checks
// an answer. Each client reports its own fall.
#pragma once

#include "core/messages/mini_game_messages.h"
#include "engine/base/random.h"
#include "engine/base/refusal_log.h"
#include "minigames/quiz/rules/quiz_question_pool.h"
#include "minigames/seen_by_server.h"

namespace pimlet {

class Connection;
class QuizMiniGameManager;
class SceneObject;

class QuizReferee {
public:
    explicit QuizReferee(QuizMiniGameManager& quiz) : m_quiz(quiz) {}

    void Describe(Fields& fields);
    void Start();
    void Stop();
    void Update();

    void Join(Connection& sender);
    void Leave(Connection& sender);
    void Eliminate(Connection& sender);

    // The next pick takes the question at that place in the set. For trying one out.
    void ForceNextQuestion(int index) { m_forcedNextQuestion = index; }

    // How far from the join pad the server still takes a join: the avatar's girth, and a pose a moment old. A join
    // that comes before the server has seen the avatar there waits that long for it.
    static constexpr float JOIN_REACH = 1;
    static constexpr double JOIN_PATIENCE = 1;
    // A client pings once a second even when it stands still. One that has said nothing for this long has stopped,
    // and cannot have answered: a line that loses a third of what it carries loses eight pings in a row once in
    // several thousand times.
    static constexpr double QUIET_LIMIT = 8;

private:
    bool CanJoin(int32_t clientId) const;
    bool TryAdmit(int32_t clientId);
    void AdmitAwaitedJoins();
    void Enter(QuizState state, float duration = 0);
    void Enter(QuizRound round, float duration);
    void ClosePreparation();
    void StartGame();
    void UpdateStarted();
    // Those who are not where the game is played leave it, as they would by getting unstuck.
    void SendOffThoseOutsideTheArena();
    void FinishRound();
    // Whatever a contestant's own report says, or however late it comes: the server sees who still stands.
    void TakeOutThoseWhoDidNotStand();
    enum class Footing { STANDS, FELL, HOVERS, STOPPED };
    Footing FootingOf(int32_t clientId) const;
    void TakeOut(int32_t clientId);
    void JudgeReveal();
    void RestoreThoseWhoFellLast();
    void StartQuestion();
    std::optional<int> PickQuestion();
    QuizDifficulty MaxAllowedDifficulty() const;
    void EndGame() { Enter(QuizState::ENDED, m_endedDuration); }
    void Reopen();

    QuizMiniGameManager& m_quiz;
    Ref<SceneObject> m_arena; // a volume round the platforms and the pit

    int m_maxQuestionCount = 20;
    int m_mediumStartRound = 2;
    int m_hardStartRound = 4;
    float m_preparationDuration = 60;
    float m_startingDuration = 5;
    float m_fallWindow = 4.5f;
    float m_transitionDuration = 2;
    float m_maxGameDuration = 1800;
    float m_endedDuration = 30;

    QuizQuestionPool m_pool;
    Random m_random{0};
    std::optional<int> m_forcedNextQuestion;
    float m_timeElapsed = 0;
    int m_roundNumber = 0; // from 0
    bool m_wasMultiplayer = false;
    std::vector<int32_t> m_revealStartIds;
    AwaitedClaims m_awaitedJoins;
    // A client may ask to join as often as it likes, and each asking is logged.
    RefusalLog m_joinLines{LogLevel::Info};
};

} // namespace pimlet
