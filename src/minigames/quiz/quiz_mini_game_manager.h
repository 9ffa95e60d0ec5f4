// The quiz: an elimination game in which players answer by standing on a platform. This holds what the server shares
// with every client. QuizReferee runs the game on the server, and QuizContestant takes the local player through it.
#pragma once

#include "core/messages/mini_game_messages.h"
#include "engine/content/resources.h"
#include "engine/net/net_component.h"
#include "engine/net/synced_list.h"
#include "engine/net/synced_timer.h"
#include "minigames/quiz/quiz_contestant.h"
#include "minigames/quiz/quiz_referee.h"

namespace pimlet {

class QuizMiniGameManager : public NetComponent {
public:
    using EState = QuizState;
    using ERound = QuizRound;

    void Describe(Fields& fields) override;

    EState State() const { return m_state; }
    // Means something only while the game is STARTED.
    ERound Round() const { return m_round; }
    bool IsIn(ERound round) const { return State() == EState::STARTED && Round() == round; }
    bool IsOpen() const { return State() == EState::IDLE || State() == EState::PREPARATION; }
    bool IsUnderWay() const { return State() == EState::STARTING || State() == EState::STARTED; }

    // Those who have joined, later those who still stand, and at the end the winners.
    const SyncedList<int32_t>& ParticipantsIds() const { return m_participantsIds; }
    const SyncedList<int32_t>& EliminatedIds() const { return m_eliminatedIds; }
    const SyncedTimer& Timer() const { return m_timer; }
    int32_t CurrentQuestionSetIndex() const { return m_currentQuestionSetIndex; }
    int32_t AnswerSeed() const { return m_answerSeed; }
    int32_t QuestionNumber() const { return m_questionNumber; }
    int32_t QuestionTotal() const { return m_questionTotal; }

    int MinPlayerCount() const { return m_minPlayerCount; }
    int MaxPlayerCount() const { return m_maxPlayerCount; }
    bool IsFull() const { return m_participantsIds.Count() >= m_maxPlayerCount; }
    float AnswerDuration() const { return m_answerDuration; }
    float QuestionIntroDuration() const { return m_questionIntroDuration; }

    // Null between games.
    const QuizQuestion* CurrentQuestion() const;
    // For each platform, the index of the current question's answer that it stands for.
    std::vector<int> GetAnswerOrder() const;
    // Null for a platform without an answer.
    const QuizQuestion::QuizAnswer* AnswerOn(int slot) const;
    bool IsCorrectSlot(int slot) const { return AnswerOn(slot) && AnswerOn(slot)->IsCorrect; }

    // -1 while the client does not run.
    int LocalClientId() const;
    bool IsLocalPlayerListed() const { return IsClient() && m_participantsIds.Contains(LocalClientId()); }
    bool IsLocalPlayerInGame() const { return m_contestant.IsInGame(); }
    QuizReferee& Referee() { return m_referee; }
    QuizContestant& Contestant() { return m_contestant; }

    // On a client, once the values are in place.
    Signal<> StateChanged;
    Signal<> RoundChanged; // also for a new question, seed, number or total
    Signal<> PlayersChanged;

private:
    friend class QuizReferee;

    void OnCreate() override;
    void OnEnable() override { m_contestant.Enable(); }
    void OnDisable() override { m_contestant.Disable(); }
    void OnStartServer() override { m_referee.Start(); }
    void OnStopServer() override { m_referee.Stop(); }
    void OnStopClient() override { m_contestant.Stop(); }
    void OnUpdate() override;

    Synced<EState> m_state{this, 0, EState::IDLE};
    Synced<ERound> m_round{this, 1, ERound::SHOWING_QUESTION};
    SyncedList<int32_t> m_participantsIds{this, 2};
    SyncedList<int32_t> m_eliminatedIds{this, 3};
    SyncedTimer m_timer{this, 4};
    Synced<int32_t> m_currentQuestionSetIndex{this, 5, -1};
    Synced<int32_t> m_answerSeed{this, 6};
    Synced<int32_t> m_questionNumber{this, 7};
    Synced<int32_t> m_questionTotal{this, 8};

    Resource<QuizQuestionSet> m_questionSet;
    int m_minPlayerCount = 2;
    int m_maxPlayerCount = 20;
    float m_questionIntroDuration = 2;
    float m_answerDuration = 10;

    QuizReferee m_referee{*this};
    QuizContestant m_contestant{*this};

public:
    // Nothing answers these: a client learns what came of one from the lists.
    ServerCall<> StartParticipating_ServerRpc{this, 0, From::AnyClient, &m_referee, &QuizReferee::Join};
    ServerCall<> StopParticipating_ServerRpc{this, 1, From::AnyClient, &m_referee, &QuizReferee::Leave};
    ServerCall<> Eliminate_ServerRpc{this, 2, From::AnyClient, &m_referee, &QuizReferee::Eliminate};
};

} // namespace pimlet
