/*
 * Shows the local player's name, rank and points, and remembers how far the bar had counted.
 * Enabling takes up the stored value and hands the current points to UpdateAchievementPoints,
 * which each later change of points or language goes through too. The rank row for those points
 * decides the colour, the rank's name and the bar's range. Disabling stores the bar's value under
 * a key that holds the user name.
 */
#include "ui/hud/ui_profile.h"

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "core/localization/l10n.h"
#include "core/progress_manager.h"
#include "engine/canvas/controls/progress_bar.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/storage/preferences.h"

namespace pimlet {
namespace {

constexpr float TOP_RANK_MAXIMUM = 1000;

} // namespace

void UIProfile::Describe(Fields& fields) {
    fields.Required("iconOutlineImage", m_iconOutlineImage).Required("usernameText", m_usernameText);
    fields.Required("rankText", m_rankText).Required("progressBar", m_progressBar);
}

void UIProfile::OnEnable() {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    // If no player has been there at any enable, the key stays empty and OnDisable stores nothing.
    if (!pimlet) return;
    m_lastShownPointsKey = std::string(LAST_SHOWN_POINTS_PREF) + pimlet->UserName();
    // The start is capped at the real points on the next line: with 120 stored and 100 points it
    // is 100, so the count does not begin above them.
    const float lastShown = std::max(m_progressBar->Value(), Preferences::Get(m_lastShownPointsKey, 0.0f));
    m_progressBar->SetValue(std::min<float>(lastShown, pimlet->AchievementPoints()));
    UpdateData(pimlet->UserName(), pimlet->AchievementPoints());
    // The pause menu stays open while its settings change the language.
    L10n::LocaleChanged().Connect(this, [this] { UpdateAchievementPoints(m_points); });
}

void UIProfile::OnDisable() {
    L10n::LocaleChanged().Disconnect(this);
    if (!m_lastShownPointsKey.empty()) Preferences::Set(m_lastShownPointsKey, m_progressBar->Value());
}

void UIProfile::OnUpdate() {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (pimlet && pimlet->AchievementPoints() != m_points) UpdateAchievementPoints(pimlet->AchievementPoints());
}

void UIProfile::UpdateData(std::string username, int16_t achievementPoints) {
    m_usernameText->SetText(std::move(username));
    UpdateAchievementPoints(achievementPoints);
}

void UIProfile::UpdateAchievementPoints(int16_t achievementPoints) {
    m_points = achievementPoints;
    const ProgressManager::RankData& row = ProgressManager::Instance()->GetRankData(achievementPoints);
    m_iconOutlineImage->color = m_usernameText->color = row.Color;
    m_rankText->SetText(ProgressManager::GetRankName(row.Rank));

    ProgressBar& bar = *m_progressBar;
    // The top rank has no next one to count towards, so the bar gets a fixed end instead.
    const bool topRank = row.NextRankPoints <= 0;
    bar.suffix = topRank ? L10n::Get(L10n::UI, "profile.points")
                         : L10n::Format(L10n::UI, "profile.points_of", row.NextRankPoints);
    bar.min = row.PointsRequired;
    bar.max = topRank ? TOP_RANK_MAXIMUM : row.NextRankPoints;
    // A bar without speed jumps to the points. Otherwise it starts no lower than the rank does: at
    // 40, with a rank that begins at 50, it counts from 50.
    bar.SetValue(bar.speed <= 0 ? achievementPoints : std::max(bar.min, bar.Value()));
    bar.AnimateTo(achievementPoints);
}

} // namespace pimlet
