// Presents the quiz on a scoreboard.
#pragma once

#include "minigames/scoreboard/ui_mini_game_board.h"

namespace pimlet {

class QuizMiniGameManager;

// Holds no quiz state of its own; the overrides answer the base board's questions from the
// manager.
class UIQuizMiniGame : public UIMiniGameBoard {
public:
    void Describe(Fields& fields) override;

private:
    void Subscribe() override;
    void Unsubscribe() override;
    Phase GetPhase() const override;
    float GetTimerRemaining() const override;
    int GetLocalClientId() const override;
    // The quiz's participants, which the board treats as the players still in once play has begun.
    const SyncedList<int32_t>& JoinedIds() const override;
    int MinPlayers() const override;
    int MaxPlayers() const override;
    std::string StartingSubText() const override { return Text("board.quiz.starting_sub"); }
    void PresentStarted() override;
    void PresentEnded() override;
    void PresentOutcome();
    // With sharedWin the survivors are ranked first together, otherwise they are just marked
    // alive.
    void PresentStandings(bool sharedWin);

    Ref<QuizMiniGameManager> m_manager;
};

} // namespace pimlet
