/*
 * Passes synced changes on to the client's listeners and the contestant, and drives the timer and
 * both halves of the quiz once a frame. The change handlers are connected at creation and act only
 * on changes reported for the client side. From the synced question index and answer seed, either
 * side works out for itself which answer each platform stands for.
 */
#include "minigames/quiz/quiz_mini_game_manager.h"

#include "engine/net/network_manager.h"
#include "minigames/quiz/rules/answer_order.h"

namespace pimlet {

void QuizMiniGameManager::Describe(Fields& fields) {
    fields("questionSet", m_questionSet)("minPlayerCount", m_minPlayerCount)("maxPlayerCount", m_maxPlayerCount);
    fields("questionIntroDuration", m_questionIntroDuration)("answerDuration", m_answerDuration);
    m_referee.Describe(fields);
    m_contestant.Describe(fields);
}

void QuizMiniGameManager::OnCreate() {
    // Holds the signal by reference, which works because it is a member of the same object as the
    // value it follows.
    const auto announce = [this](auto& member, Signal<>& signal) {
        member.Changed.Connect(this, [&signal](const auto&, const auto&, NetSide side) {
            if (side == NetSide::Client) signal();
        });
    };
    announce(m_state, StateChanged);
    announce(m_round, RoundChanged);
    announce(m_currentQuestionSetIndex, RoundChanged);
    announce(m_answerSeed, RoundChanged);
    announce(m_questionNumber, RoundChanged);
    announce(m_questionTotal, RoundChanged);
    announce(m_participantsIds, PlayersChanged);
    announce(m_eliminatedIds, PlayersChanged);

    m_state.Changed.Connect(this, [this](EState, EState next, NetSide side) {
        if (side == NetSide::Client) m_contestant.OnStateChanged(next);
    });
    m_round.Changed.Connect(this, [this](ERound, ERound next, NetSide side) {
        if (side == NetSide::Client) m_contestant.OnRoundChanged(next);
    });
    PlayersChanged.Connect(this, [this] { m_contestant.OnPlayersChanged(); });
}

void QuizMiniGameManager::OnUpdate() {
    // Runs ahead of the referee, which ends a timed phase once it finds the timer stopped.
    m_timer.Update(Clock::DeltaTime());
    if (IsServer()) m_referee.Update();
    if (IsClient()) m_contestant.CheckSecretEmote();
}

const QuizQuestion* QuizMiniGameManager::CurrentQuestion() const {
    const int index = m_currentQuestionSetIndex;
    if (!m_questionSet || index < 0 || index >= std::ssize(m_questionSet->Questions)) return nullptr;
    return &m_questionSet->Questions[index];
}

std::vector<int> QuizMiniGameManager::GetAnswerOrder() const {
    const QuizQuestion* question = CurrentQuestion();
    return ShuffledAnswerOrder(question ? static_cast<int>(question->Answers.size()) : 0, m_answerSeed);
}

const QuizQuestion::QuizAnswer* QuizMiniGameManager::AnswerOn(int slot) const {
    const std::vector<int> order = GetAnswerOrder();
    // A non-empty order implies a current question, so the pointer needs no check of its own. With
    // the order {2, 0, 1}, slot 0 gives answer 2 and slot 3 gives null.
    return slot >= 0 && slot < std::ssize(order) ? &CurrentQuestion()->Answers[order[slot]] : nullptr;
}

int QuizMiniGameManager::LocalClientId() const {
    return IsClient() ? Network().Client().ClientId() : -1;
}

} // namespace pimlet
