/*
 * Feeds a scoreboard from a quiz manager. Changes of state or players mark the board dirty, and
 * the getters and Present methods then read the manager afresh, so no copy of the quiz's state is
 * kept here. During play and after it, the joined ids stand for those who are still in, and the
 * eliminated ids are counted on top of them.
 */
#include "minigames/quiz/show/ui_quiz_mini_game.h"

#include "minigames/quiz/quiz_mini_game_manager.h"

namespace pimlet {

void UIQuizMiniGame::Describe(Fields& fields) {
    UIMiniGameBoard::Describe(fields);
    fields.Required("manager", m_manager);
}

void UIQuizMiniGame::Subscribe() {
    m_manager->StateChanged.Connect(this, [this] { MarkDirty(); });
    m_manager->PlayersChanged.Connect(this, [this] { MarkDirty(); });
}

void UIQuizMiniGame::Unsubscribe() {
    // The reference may be empty at this point, and then there is nothing to disconnect from.
    if (!m_manager) return;
    m_manager->StateChanged.Disconnect(this);
    m_manager->PlayersChanged.Disconnect(this);
}

UIMiniGameBoard::Phase UIQuizMiniGame::GetPhase() const {
    return ToPhase(m_manager->State());
}

float UIQuizMiniGame::GetTimerRemaining() const {
    return m_manager->Timer().Remaining();
}

int UIQuizMiniGame::GetLocalClientId() const {
    return m_manager->LocalClientId();
}

const SyncedList<int32_t>& UIQuizMiniGame::JoinedIds() const {
    return m_manager->ParticipantsIds();
}

int UIQuizMiniGame::MinPlayers() const {
    return m_manager->MinPlayerCount();
}

int UIQuizMiniGame::MaxPlayers() const {
    return m_manager->MaxPlayerCount();
}

void UIQuizMiniGame::PresentStarted() {
    View().SetState(StateTone::Live, Text("board.in_progress"));
    View().SetHeroLabel(Text("board.quiz.still_standing"));
    View().SetHeroValueStyle(150, ValueTint::Normal, false);
    View().SetHeroValueNumber(JoinedIds().Count());
    View().SetHeroSub(Text("board.quiz.started_sub"));
    // The standing players are shown as alive and without a rank, as nothing is decided yet.
    PresentStandings(false);
}

void UIQuizMiniGame::PresentEnded() {
    View().SetState(StateTone::Ended, Text("board.finished"));
    PresentOutcome();
    BindTimer(TimerTarget::SubMmss, Text("board.reopens_in"));
    PresentStandings(true);
}

// Picks the hero text by the number of survivors: one is named as the winner, several are shown as
// a number, and none gives a dimmed message. The name gets a smaller size than the number because
// it can be much longer.
void UIQuizMiniGame::PresentOutcome() {
    const SyncedList<int32_t>& survivors = JoinedIds();
    if (survivors.Count() == 1) {
        View().SetHeroLabel(Text("board.winner"));
        View().SetHeroValueStyle(64, ValueTint::Gold, true);
        View().SetHeroValueText(GetPlayerName(survivors[0]));
    } else if (survivors.Count() > 1) {
        View().SetHeroLabel(Text("board.quiz.survivors"));
        View().SetHeroValueStyle(150, ValueTint::Gold, false);
        View().SetHeroValueNumber(survivors.Count());
    } else {
        View().SetHeroLabel(Text("board.quiz.over"));
        View().SetHeroValueStyle(52, ValueTint::Dim, true);
        View().SetHeroValueText(Text("board.quiz.no_survivor"));
    }
}

// Survivors come first and the eliminated follow, in the order of their lists. With 3 standing and
// 5 eliminated the count reads 3 of 8, rows 0 to 2 hold the survivors and rows 3 to 7 the others.
void UIQuizMiniGame::PresentStandings(bool sharedWin) {
    const SyncedList<int32_t>& standing = JoinedIds();
    const SyncedList<int32_t>& eliminated = m_manager->EliminatedIds();
    View().SetRosterTitle(Text(sharedWin ? "board.quiz.standings" : "board.players"));
    View().SetRosterCount(standing.Count(), standing.Count() + eliminated.Count());

    int row = 0;
    // Nothing separates the survivors, so at the end they all share rank 1.
    for (int32_t id : standing) PresentPlayer(row++, sharedWin ? RowKind::Rank : RowKind::Alive, sharedWin ? 1 : 0, id);
    for (int32_t id : eliminated) PresentPlayer(row++, RowKind::Out, 0, id);
    // Clears rows left over from an earlier, longer list.
    View().HideRowsFrom(row);
}

} // namespace pimlet
