// The rank table, and what an achievement of each rank is worth.
#pragma once

#include "core/rank.h"
#include "core/singleton.h"
#include "engine/base/color.h"

namespace pimlet {

class ProgressManager : public Singleton<ProgressManager> {
public:
    static constexpr int16_t MAX_POINTS = 30000;

    struct RankData {
        pimlet::Rank Rank = pimlet::Rank::NONE;
        pimlet::Color Color;
        pimlet::Color DarkerColor;
        int16_t PointsRequired = 0;
        int16_t NextRankPoints = 0; // 0 on the top row

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    static int16_t ClampPoints(int64_t points);
    static std::string GetRankName(Rank rank);

    Rank GetRank(int16_t achievementPoints) const { return GetRankData(achievementPoints).Rank; }
    const RankData& GetRankData(int16_t achievementPoints) const;

    // The local player's rank, or BRONZE while there is no avatar.
    Rank GetCurrentRank() const;

    // These two are safe for any number that a peer may send as a rank.
    const RankData& RowOf(Rank rank) const;
    int16_t AchievementPointsFor(Rank rank) const;

    // Both are indexed by rank.
    std::vector<RankData> RankDatas;
    std::vector<int16_t> RankAchievementsPoints{0, 10, 20, 30};
};

} // namespace pimlet
