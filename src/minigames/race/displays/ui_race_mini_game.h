// Presents the obstacle race on a scoreboard.
#pragma once

#include "minigames/race/race_mini_game_manager.h"
#include "minigames/scoreboard/ui_mini_game_board.h"

namespace pimlet {

// Answers the base board's questions straight from the race manager, which stays the one source of
// state, players and time.
class UIRaceMiniGame : public UIMiniGameBoard {
public:
    // Seconds for which the board shows "GO!" before it turns to the finisher count.
    static constexpr float GoFlashDuration = 2;

    void Describe(Fields& fields) override;

private:
    void Subscribe() override;
    void Unsubscribe() override;
    Phase GetPhase() const override { return ToPhase(Race().State()); }
    float GetTimerRemaining() const override { return Race().Timer().Remaining(); }
    int GetLocalClientId() const override { return Race().LocalClientId(); }
    // Includes racers who have finished, unlike the quiz, where the eliminated are listed apart.
    const SyncedList<int32_t>& JoinedIds() const override { return Race().ParticipantsIds(); }
    int MinPlayers() const override { return Race().MinPlayerCount(); }
    int MaxPlayers() const override { return Race().MaxPlayerCount(); }
    std::string StartingSubText() const override { return Text("board.race.starting_sub"); }
    void PresentStarted() override;
    void PresentEnded() override;

    // Needs a set reference; Unsubscribe tests for that before it calls this.
    RaceMiniGameManager& Race() const { return *m_raceMiniGameManager; }
    void OnChangeState(RaceState state);
    void PresentRanking();

    Ref<RaceMiniGameManager> m_raceMiniGameManager;
    // In unscaled time. At 0 no start has been seen, so the board goes straight to the finisher
    // count.
    double m_goFlashUntil = 0;
};

} // namespace pimlet
