// What a player has achieved, as their own save file keeps it. The server only ever hears the points that follow.
#pragma once

#include <string_view>
#include <vector>

#include "core/achievement_id.h"

namespace pimlet {

struct AchievementDataList;
class ProgressManager;

struct SavedProgress {
    static constexpr std::string_view PLAY_TIME_KEY = "PLAY_TIME_KEY";
    static constexpr std::string_view UNLOCK_ACHIEVEMENT_KEY = "UNLOCK_ACHIEVEMENT_KEY";
    static constexpr std::string_view MINIGAME_POINTS_KEY = "MINIGAME_POINTS_KEY";
    static constexpr float SECONDS_PER_POINT = 60;

    std::vector<bool> unlocked = std::vector<bool>(static_cast<size_t>(AchievementId::COUNT));
    float playTime = 0;
    int32_t miniGamePoints = 0;

    // What is absent or makes no sense counts as nothing.
    static SavedProgress Load();

    bool HasFlag(AchievementId id) const { return static_cast<size_t>(id) < unlocked.size(); }
    bool IsUnlocked(AchievementId id) const { return HasFlag(id) && unlocked[static_cast<size_t>(id)]; }
    bool AreAllStandardAchievementsUnlocked(const AchievementDataList& achievements) const;
    // The secret ones too.
    bool AreAllAchievementsUnlocked(const AchievementDataList& achievements) const;

    // Within the cap on points.
    int16_t ComputeSavedPoints(const AchievementDataList& achievements, const ProgressManager& ranks) const;
};

} // namespace pimlet
