/*
 * Runs the board as a cycle of four steps: fade in and wait, scroll, wait and fade out, then stay
 * blank while the list is swapped. Each received leaderboard restarts the cycle with the connected
 * players. Advance drives the steps by elapsed unscaled time, and Enter resets that time.
 * Separately, a distance check fades the board out and halts the cycle while the local player is
 * far away. Scrolling depends on the row pool and counters that UpdateLeaderboardEntries resets
 * with every new list.
 */
#include "ui/boards/ui_leaderboard.h"

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "core/mobile_manager.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/net/network_manager.h"
#include "ui/boards/ui_leaderboard_entry.h"

namespace pimlet {

void UILeaderboard::Describe(Fields& fields) {
    fields.Required("titleText", m_titleText).Required("leaderboardEntryParent", m_leaderboardEntryParent);
    fields.Required("leaderboardEntryPrefab", m_leaderboardEntryPrefab).Required("canvasGroup", m_canvasGroup);
    fields("lineShowCount", m_lineShowCount)("entryHeight", m_entryHeight)("spacing", m_spacing);
    fields("scrollSpeed", m_scrollSpeed)("scrollEndOffset", m_scrollEndOffset)("scrollMinDuration",
                                                                               m_scrollMinDuration);
    fields("waitInitDuration", m_waitInitDuration)("waitEndDuration", m_waitEndDuration);
    fields("transitionDuration", m_transitionDuration)("fadeDuration", m_fadeDuration);
    fields("startCullingDistanceSq", m_startCullingDistanceSq)("startCullingDistanceSqAndroid",
                                                               m_startCullingDistanceSqAndroid);
}

void UILeaderboard::OnStart() {
    if (LeaderboardManager* manager = LeaderboardManager::Instance())
        manager->OnListReceived.Connect(this, &UILeaderboard::Init);
}

void UILeaderboard::Init() {
    m_initialized = true;
    m_mode = false;
    SetConnectedOnlyMode();
    Enter(EStep::WAIT_INIT);
}

void UILeaderboard::SetConnectedOnlyMode() {
    LeaderboardManager::Instance()->GetConnectedOnlyLeaderboard(m_leaderboardPimlets);
    UpdateLeaderboardEntries();
    m_titleText->SetText(L10n::Get(L10n::UI, "leaderboard.connected"));
}

void UILeaderboard::SetAllTimeMode() {
    LeaderboardManager::Instance()->GetAllTimeLeaderboard(m_leaderboardPimlets);
    UpdateLeaderboardEntries();
    m_titleText->SetText(L10n::Get(L10n::UI, "leaderboard.all_time"));
}

void UILeaderboard::ChangeMode() {
    m_mode = !m_mode;
    m_mode ? SetAllTimeMode() : SetConnectedOnlyMode();
}

// The pool only grows; rows beyond the active count are deactivated and kept for a longer list.
// Afterwards entry i shows row i and m_firstRow is 0, which is the state from which Scroll counts.
void UILeaderboard::UpdateLeaderboardEntries() {
    const int count = static_cast<int>(m_leaderboardPimlets.size());
    m_activeCount = std::min(count, m_lineShowCount + POOL_BUFFER);
    while (std::ssize(m_leaderboardEntries) < m_activeCount) {
        SceneObject& row = m_leaderboardEntryPrefab.Instantiate(&m_leaderboardEntryParent->Object());
        m_leaderboardEntries.emplace_back(row.Get<UILeaderboardEntry>());
    }
    for (int i = 0; i < std::ssize(m_leaderboardEntries); ++i) {
        m_leaderboardEntries[i]->Object().SetActive(i < m_activeCount);
        if (i < m_activeCount) BindRow(*m_leaderboardEntries[i], i);
    }
    m_firstRow = 0;
    m_scrolled = 0;
    m_leaderboardEntryParent->position.y = 0;
    // The last row has no spacing after it: 20 rows at the default sizes give 20 * 0.9 - 0.15 =
    // 17.85. An empty list would give a negative height, hence the floor at 0.
    m_leaderboardEntryParent->size.y = std::max(static_cast<float>(count) * LineHeight() - m_spacing, 0.0f);
}

void UILeaderboard::BindRow(UILeaderboardEntry& entry, int row) {
    entry.SetData(row + 1, m_leaderboardPimlets[row]);
    Widget::Of(entry.Object()).position.y = -LineHeight() * static_cast<float>(row);
}

void UILeaderboard::OnUpdate() {
    const NetworkManager* network = NetworkManager::Instance();
    if (!m_initialized || !network || !network->IsClientStarted()) return;
    // The check comes before the test of m_culled and runs even while culled, or the board could
    // never return.
    if (Clock::FrameCount() % CULLING_INTERVAL == 0) CheckCulling();
    if (!m_culled) Advance(Clock::UnscaledDeltaTime());
}

void UILeaderboard::Advance(float deltaTime) {
    const float elapsed = m_waitElapsedTime += deltaTime;
    switch (m_step) {
        case EStep::WAIT_INIT:
            m_canvasGroup->alpha = Clamp01(elapsed / m_fadeDuration);
            if (elapsed >= m_waitInitDuration) Enter(EStep::SCROLL_DOWN);
            break;
        case EStep::SCROLL_DOWN:
            // A short list stops scrolling at once, but still stays up for the minimum duration.
            if (!Scroll(deltaTime) && elapsed >= m_scrollMinDuration) Enter(EStep::WAIT_END);
            break;
        case EStep::WAIT_END:
            // The alpha stays at 1 until the last m_fadeDuration of the wait. With the default 3
            // and 0.5, the fade starts at 2.5.
            m_canvasGroup->alpha = Clamp01((m_waitEndDuration - elapsed) / m_fadeDuration);
            if (elapsed >= m_waitEndDuration) Enter(EStep::TRANSITION);
            break;
        case EStep::TRANSITION:
            m_canvasGroup->alpha = 0;
            if (elapsed < m_transitionDuration) break;
            // The lists are swapped only here, while the alpha is 0, so the jump back to the top
            // is not seen.
            ChangeMode();
            Enter(EStep::WAIT_INIT);
            break;
    }
}

void UILeaderboard::Enter(EStep step) {
    m_step = step;
    m_waitElapsedTime = 0;
}

// False at the end of the list. The distance is summed as a double: far down a long list, a float would swallow a
// frame's step.
bool UILeaderboard::Scroll(float deltaTime) {
    // An empty list has height 0 and returns here with the default end offset, before the modulo
    // by an active count of 0.
    if (m_scrolled >= m_leaderboardEntryParent->size.y - m_scrollEndOffset) return false;
    // This limit keeps the bound rows inside the list: with 20 rows and 13 active, the first row
    // stops at 7 and the last one bound is 19.
    const int lastFirstRow = static_cast<int>(m_leaderboardPimlets.size()) - m_activeCount;
    const int firstRow = std::clamp(static_cast<int>(m_scrolled / LineHeight()) - 1, 0, lastFirstRow);
    // Each row that has left the top is bound anew below the others. At a scroll of 2.8 and a line
    // height of 0.9, firstRow is 3 - 1 = 2, so entries 0 and 1 take rows 13 and 14 of a pool of
    // 13. The one row held back keeps a margin above the view.
    for (; m_firstRow < firstRow; ++m_firstRow) {
        BindRow(*m_leaderboardEntries[m_firstRow % m_activeCount], m_firstRow + m_activeCount);
    }
    m_scrolled += m_scrollSpeed * deltaTime;
    m_leaderboardEntryParent->position.y = static_cast<float>(m_scrolled);
    return true;
}

void UILeaderboard::CheckCulling() {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return;
    const float limit = MobileManager::IsMobilePlatform() ? m_startCullingDistanceSqAndroid : m_startCullingDistanceSq;
    const bool far = DistanceSq(Object().Position(), pimlet->Object().Position()) >= limit;
    // The parent's active flag records the present state, so a fade starts only when it disagrees
    // with the distance: far but active, or near but inactive.
    if (far == m_leaderboardEntryParent->Object().IsActiveSelf()) Cull(far);
}

void UILeaderboard::Cull(bool far) {
    Tween::CompleteAll(m_canvasGroup.Get());
    // The cycle halts during the fade in either direction, since Advance would otherwise write the
    // same alpha. The parent is active meanwhile so that the fade can be seen, and the callback
    // settles both flags.
    m_culled = true;
    m_leaderboardEntryParent->Object().SetActive(true);
    CanvasTween::Fade(*m_canvasGroup, far ? 0 : 1, m_fadeDuration).Unscaled().OnComplete([this, far] {
        m_leaderboardEntryParent->Object().SetActive(!far);
        m_culled = far;
    });
}

} // namespace pimlet
