/*
 * Drives a board view from a game's state. Each update polls the camera for the wanted detail,
 * rebuilds the board if something has marked it dirty, and then ticks the bound timer. Rebuild
 * asks the subclass for the phase and calls that phase's Present method, which fills the view and
 * may bind a timer or report a name that has not arrived. Changes only set a flag, so several in
 * one frame cost one rebuild, and a hidden board keeps the flag until it is shown.
 */
#include "minigames/scoreboard/ui_mini_game_board.h"

#include "avatar/networked_pimlet.h"
#include "core/localization/l10n.h"
#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "minigames/scoreboard/mini_game_texts.h"

namespace pimlet {
namespace {

// A view is kept this much further out than it is taken up, so that it does not flicker at the border.
constexpr float HYSTERESIS = 1.1f;

} // namespace

void UIMiniGameBoard::Describe(Fields& fields) {
    fields.Required("view", m_view)("nearDistance", m_nearDistance)("maxVisibleDistance", m_maxVisibleDistance);
    fields("visibilityPollInterval", m_visibilityPollInterval)("nameRetryInterval", m_nameRetryInterval);
}

std::string UIMiniGameBoard::Text(std::string_view key) {
    return L10n::Get(L10n::UI, key);
}

void UIMiniGameBoard::OnEnable() {
    Subscribe();
    L10n::LocaleChanged().Connect(this, &UIMiniGameBoard::OnLocaleChanged);
    // Changes made while the board was disabled were not heard, so it is filled afresh.
    MarkDirty();
    PollVisibility();
}

void UIMiniGameBoard::OnDisable() {
    Unsubscribe();
    L10n::LocaleChanged().Disconnect(this);
}

void UIMiniGameBoard::OnLocaleChanged() {
    // Must happen before the next rebuild, which would otherwise fetch the kept texts of the old
    // language.
    MiniGameTexts::ClearCache();
    MarkDirty();
}

void UIMiniGameBoard::OnUpdate() {
    const double now = Clock::UnscaledTime();
    // Polled before the rebuild, so a view that has just been shown is filled in the same update.
    if (now >= m_nextVisibilityPoll) PollVisibility();
    if (!m_view->IsShown()) return;

    // 0 means that no refresh is planned. It is reset before the rebuild, so a Present method can
    // plan the next one.
    if (m_refreshAt > 0 && now >= m_refreshAt) {
        m_refreshAt = 0;
        MarkDirty();
    }
    if (m_hasUnresolvedName && now >= m_nextNameRetry) MarkDirty();
    // The flag is cleared before Rebuild runs, so a MarkDirty made during it holds for the next
    // update.
    if (std::exchange(m_dirty, false)) Rebuild();
    TickTimer(false);
}

void UIMiniGameBoard::PollVisibility() {
    m_nextVisibilityPoll = Clock::UnscaledTime() + m_visibilityPollInterval;
    const Lod lod = WantedLod();
    if (lod == m_view->CurrentLod()) return;
    m_view->SetLod(lod);
    if (m_view->IsShown()) MarkDirty();
}

UIMiniGameBoard::Lod UIMiniGameBoard::WantedLod() const {
    const Camera* camera = Camera::Main();
    if (!camera) return Lod::Hidden;
    const Vec3 toCamera = camera->Object().Position() - Object().Position();
    // The forward points away from the reader, so a camera on the reading side gives a negative
    // product. With the forward along +z, a camera 10 in front of it is hidden from and one 10
    // behind it can read.
    if (glm::dot(toCamera, Object().Forward()) > 0) return Lod::Hidden;

    const float distance = glm::length(toCamera);
    // With the default of 30, the near view is taken up at 30 and kept until 33.
    if (distance <= m_nearDistance * (m_view->CurrentLod() == Lod::Near ? HYSTERESIS : 1)) return Lod::Near;
    const bool inSight = distance <= m_maxVisibleDistance * (m_view->IsShown() ? HYSTERESIS : 1);
    return inSight || m_maxVisibleDistance <= 0 ? Lod::Far : Lod::Hidden;
}

void UIMiniGameBoard::Rebuild() {
    const Phase phase = GetPhase();
    m_localClientId = GetLocalClientId();
    // Name flag and timer target are reset before Present, because GetPlayerName and BindTimer set
    // them during it.
    m_hasUnresolvedName = false;
    m_timerTarget = TimerTarget::None;

    Present(phase);

    if (m_hasUnresolvedName) m_nextNameRetry = Clock::UnscaledTime() + m_nameRetryInterval;
    // Decided after Present, when it is known whether this phase has bound a timer to the hero
    // value.
    if (m_timerTarget != TimerTarget::HeroMmss && m_timerTarget != TimerTarget::HeroSeconds) m_view->ClearFarTimer();
    // The first rebuild has no earlier phase and so does not punch.
    if (m_lastPhase && phase != m_lastPhase) m_view->PunchHero();
    m_lastPhase = phase;
}

void UIMiniGameBoard::Present(Phase phase) {
    switch (phase) {
        case Phase::Idle: return PresentIdle();
        case Phase::Preparation: return PresentPreparation();
        case Phase::Starting: return PresentStarting();
        case Phase::Started: return PresentStarted();
        case Phase::Ended: return PresentEnded();
    }
}

void UIMiniGameBoard::PresentIdle() {
    // Can be negative. With a minimum of 4, one player gives "1/4" and a text for 3 more, while
    // six give "4/4" and the join hint.
    const int joined = JoinedIds().Count(), missing = MinPlayers() - joined;
    m_view->SetState(StateTone::Idle, Text("board.waiting"));
    m_view->SetHeroLabel(Text("board.players"));
    m_view->SetHeroValueStyle(120, ValueTint::Normal, true);
    m_view->SetHeroValueFraction(std::min(joined, MinPlayers()), MinPlayers());
    m_view->SetHeroSub(missing > 0 ? MiniGameTexts::Needed(missing) : MiniGameTexts::JoinHint());
    PresentJoinedRoster();
}

void UIMiniGameBoard::PresentPreparation() {
    m_view->SetState(StateTone::Preparing, Text("board.starting_soon"));
    m_view->SetHeroLabel(Text("board.starts_in"));
    m_view->SetHeroValueStyle(120, ValueTint::Normal, false);
    m_view->SetHeroSub(MiniGameTexts::Ready(JoinedIds().Count()));
    BindTimer(TimerTarget::HeroMmss);
    PresentJoinedRoster();
}

void UIMiniGameBoard::PresentStarting() {
    m_view->SetState(StateTone::Starting, Text("board.get_ready"));
    m_view->SetHeroLabel(Text("board.get_ready"));
    m_view->SetHeroValueStyle(170, ValueTint::Normal, false);
    m_view->SetHeroSub(StartingSubText());
    BindTimer(TimerTarget::HeroSeconds);
    PresentJoinedRoster();
}

void UIMiniGameBoard::PresentJoinedRoster() {
    const SyncedList<int32_t>& joined = JoinedIds();
    m_view->SetRosterTitle(Text("board.players"));
    m_view->SetRosterCount(joined.Count(), MaxPlayers());

    int row = 0;
    for (; row < std::min(joined.Count(), MiniGameBoardView::MaxRows); ++row) {
        PresentPlayer(row, RowKind::Slot, row + 1, joined[row]);
    }
    // Goes on from the row where the joined players ended: with 2 joined and a minimum of 4, rows
    // 0 and 1 are slots, 2 and 3 are ghosts, and the rest are hidden from 4.
    for (; row < std::min(MinPlayers(), MiniGameBoardView::MaxRows); ++row) {
        m_view->SetRow(row, RowKind::Ghost, row + 1, MiniGameTexts::WaitingSlot(), false);
    }
    m_view->HideRowsFrom(row);
}

void UIMiniGameBoard::PresentPlayer(int row, RowKind kind, int number, int clientId) {
    // Returns before the name is looked up, so a player who has no row cannot cause rebuilds for a
    // missing name.
    if (row >= MiniGameBoardView::MaxRows) return;
    m_view->SetRow(row, kind, number, GetPlayerName(clientId), IsLocalPlayer(clientId));
}

std::string UIMiniGameBoard::GetPlayerName(int clientId) {
    const NetworkedPimlet* pimlet = NetworkedPimlet::Find(clientId);
    if (pimlet && !pimlet->UserName().empty()) return pimlet->UserName();
    m_hasUnresolvedName = true;
    return std::string(UnknownName);
}

void UIMiniGameBoard::BindTimer(TimerTarget target, std::string subPrefix) {
    m_timerTarget = target;
    m_timerSubPrefix = std::move(subPrefix);
    // Forced, because the label may have changed its use while the second stayed the same.
    TickTimer(true);
}

void UIMiniGameBoard::TickTimer(bool forced) {
    if (m_timerTarget == TimerTarget::None) return;
    // Rounded up, so 2.1 seconds read 3, and 0 appears only when no time is left.
    const int seconds = CeilToInt(std::max(GetTimerRemaining(), 0.0f));
    if (!forced && seconds == m_lastTimerSeconds) return;
    m_lastTimerSeconds = seconds;

    if (m_timerTarget == TimerTarget::SubMmss) {
        m_view->SetHeroSub(m_timerSubPrefix + MiniGameTimeText::Mmss(seconds));
    } else if (m_timerTarget == TimerTarget::HeroSeconds) {
        m_view->SetHeroValueNumber(seconds);
        m_view->SetFarTimerNumber(seconds);
        // Punches when the second changes, but not when a rebuild merely draws it again.
        if (!forced) m_view->PunchHero();
    } else {
        const std::string text = MiniGameTimeText::Mmss(seconds);
        m_view->SetHeroValueText(text);
        m_view->SetFarTimerText(text);
    }
}

} // namespace pimlet
