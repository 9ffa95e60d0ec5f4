// One entry of the leaderboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/save_value.h"

namespace pimlet {

struct LeaderboardData {
    std::string Name;
    int16_t AchievementPoints = 0;

    void Serialize(auto& wire) { wire(Name, AchievementPoints); }
    void Store(StoredFields& fields) { fields("Name", Name)("AchievementPoints", AchievementPoints); }
    bool operator==(const LeaderboardData&) const = default;
};

// The whole leaderboard as it is sent, where an entry may be missing.
using LeaderboardDataList = std::vector<std::optional<LeaderboardData>>;

} // namespace pimlet
