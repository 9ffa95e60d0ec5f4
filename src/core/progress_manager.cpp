/*
 * Finds rows in two tables that are set from content. GetRankData goes from points to a row by the
 * thresholds, while RowOf and AchievementPointsFor go from a rank straight to its index through
 * AtRank.
 */
#include "core/progress_manager.h"

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "core/localization/l10n.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

const auto& AtRank(const auto& rows, Rank rank) {
    // A rank past the end gets the last row: with 4 rows, rank 200 reads index 3. An empty table
    // makes at throw.
    return rows.at(std::min(static_cast<size_t>(rank), rows.size() - 1));
}

} // namespace

void ProgressManager::RankData::Describe(Fields& fields) {
    fields.Required("rank", Rank)("color", Color)("darkerColor", DarkerColor);
    fields("pointsRequired", PointsRequired)("nextRankPoints", NextRankPoints);
}

void ProgressManager::Describe(Fields& fields) {
    fields.Required("rankDatas", RankDatas)("rankAchievementsPoints", RankAchievementsPoints);
}

int16_t ProgressManager::ClampPoints(int64_t points) {
    // Clamped in 64 bits before the cast, so 40000 gives 30000 and does not wrap.
    return static_cast<int16_t>(std::clamp<int64_t>(points, 0, MAX_POINTS));
}

std::string ProgressManager::GetRankName(Rank rank) {
    return L10n::Get(L10n::UI, fmt::format("rank.{}", EnumName(rank)), EnumName(rank));
}

const ProgressManager::RankData& ProgressManager::GetRankData(int16_t achievementPoints) const {
    // Points below every threshold still get the first row.
    const RankData* reached = &RankDatas.at(0);
    for (const RankData& row : RankDatas) {
        // The last row that fits wins, so rows must stand in rising order of PointsRequired. With
        // thresholds 0, 100 and 300, 150 points end at the second row.
        if (achievementPoints >= row.PointsRequired) reached = &row;
    }
    return *reached;
}

Rank ProgressManager::GetCurrentRank() const {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    return pimlet ? GetRank(pimlet->AchievementPoints()) : Rank::BRONZE;
}

const ProgressManager::RankData& ProgressManager::RowOf(Rank rank) const {
    return AtRank(RankDatas, rank);
}
int16_t ProgressManager::AchievementPointsFor(Rank rank) const {
    return AtRank(RankAchievementsPoints, rank);
}

} // namespace pimlet
