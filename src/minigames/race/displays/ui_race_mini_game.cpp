/*
 * Feeds a scoreboard from the obstacle race. State and id changes mark it dirty, and the Present
 * methods then read the race's lists afresh. The one thing it remembers is when the "GO!" ends,
 * which separates the two looks of a running race.
 */
#include "minigames/race/displays/ui_race_mini_game.h"

#include "engine/content/fields.h"

namespace pimlet {

void UIRaceMiniGame::Describe(Fields& fields) {
    UIMiniGameBoard::Describe(fields);
    fields.Required("raceMiniGameManager", m_raceMiniGameManager);
}

void UIRaceMiniGame::Subscribe() {
    Race().StateChanged.Connect(this, &UIRaceMiniGame::OnChangeState);
    Race().IdsChanged.Connect(this, [this] { MarkDirty(); });
}

void UIRaceMiniGame::Unsubscribe() {
    // Checked here because Race() dereferences the reference.
    if (!m_raceMiniGameManager) return;
    Race().StateChanged.Disconnect(this);
    Race().IdsChanged.Disconnect(this);
}

void UIRaceMiniGame::OnChangeState(RaceState state) {
    // The end time is set before the board is marked dirty, so the redraw already finds it.
    if (state == RaceState::STARTED) m_goFlashUntil = Clock::UnscaledTime() + GoFlashDuration;
    MarkDirty();
}

void UIRaceMiniGame::PresentStarted() {
    View().SetState(StateTone::Live, Text("board.in_progress"));
    if (Clock::UnscaledTime() < m_goFlashUntil) {
        View().SetHeroLabel(Text("board.race.title"));
        View().SetHeroValueStyle(150, ValueTint::Normal, /*fit=*/false);
        View().SetHeroValueText("GO!");
        View().SetHeroSub(Text("board.race.go_sub"));
        // No race event marks the end of the flash, so the board asks for a redraw at that moment
        // to switch to the finisher count.
        RefreshAt(m_goFlashUntil);
    } else {
        View().SetHeroLabel(Text("board.race.finished"));
        View().SetHeroValueStyle(120, ValueTint::Normal, /*fit=*/true);
        View().SetHeroValueFraction(Race().FinishedIds().Count(), JoinedIds().Count());
        View().SetHeroSub(Text("board.race.started_sub"));
    }
    PresentRanking();
}

void UIRaceMiniGame::PresentEnded() {
    View().SetState(StateTone::Ended, Text("board.finished"));
    // Guards the [0] below, which names the first to finish as the winner.
    if (Race().FinishedIds().IsEmpty()) {
        View().SetHeroLabel(Text("board.race.over"));
        View().SetHeroValueStyle(52, ValueTint::Dim, /*fit=*/false);
        View().SetHeroValueText(Text("board.race.no_winner"));
    } else {
        View().SetHeroLabel(Text("board.winner"));
        View().SetHeroValueStyle(64, ValueTint::Gold, /*fit=*/true);
        View().SetHeroValueText(GetPlayerName(Race().FinishedIds()[0]));
    }
    BindTimer(TimerTarget::SubMmss, Text("board.reopens_in"));
    PresentRanking();
}

// Lists finishers by place, then those still racing. With 8 joined and 3 finished, rows 0 to 2
// show ranks 1 to 3 and rows 3 to 7 show the rest.
void UIRaceMiniGame::PresentRanking() {
    const SyncedList<int32_t>& finished = Race().FinishedIds();
    View().SetRosterTitle(Text(finished.IsEmpty() ? "board.race.racers" : "board.race.finish_order"));
    View().SetRosterCount(finished.Count(), JoinedIds().Count());
    int row = 0;
    for (; row < std::min(finished.Count(), MiniGameBoardView::MaxRows); ++row) {
        PresentPlayer(row, RowKind::Rank, row + 1, finished[row]);
    }
    for (const int32_t id : JoinedIds()) {
        // Finishers stay in the joined list, so they are skipped here to avoid a second row.
        // Players beyond MaxRows get no row but still count in the roster's total.
        if (row < MiniGameBoardView::MaxRows && !finished.Contains(id)) PresentPlayer(row++, RowKind::Racing, 0, id);
    }
    View().HideRowsFrom(row);
}

} // namespace pimlet
