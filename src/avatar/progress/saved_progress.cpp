/*
 * Loads a player's progress from the save, replacing unusable numbers, and works out from it which
 * achievements are complete and what everything is worth. The points are added up afresh on each
 * call.
 */
#include "avatar/progress/saved_progress.h"

#include "core/catalogues/achievement_data.h"
#include "core/progress_manager.h"
#include "core/saves/save_utils.h"

namespace pimlet {

SavedProgress SavedProgress::Load() {
    SavedProgress saved;
    saved.unlocked = SaveUtils::LoadOr(UNLOCK_ACHIEVEMENT_KEY, saved.unlocked);
    // A shorter saved list gains locked flags up to COUNT; a longer one keeps its extra flags.
    saved.unlocked.resize(std::max(saved.unlocked.size(), static_cast<size_t>(AchievementId::COUNT)));

    const float playTime = SaveUtils::LoadOr(PLAY_TIME_KEY, 0.0f);
    // NaN would pass through std::max unchanged, hence the separate check.
    saved.playTime = std::isfinite(playTime) ? std::max(playTime, 0.0f) : 0;
    saved.miniGamePoints = std::max(SaveUtils::LoadOr(MINIGAME_POINTS_KEY, 0), 0);
    return saved;
}

bool SavedProgress::AreAllStandardAchievementsUnlocked(const AchievementDataList& achievements) const {
    return std::ranges::all_of(achievements.Achievements,
                               [this](const AchievementData& data) { return data.Hidden || IsUnlocked(data.Id); });
}

bool SavedProgress::AreAllAchievementsUnlocked(const AchievementDataList& achievements) const {
    return std::ranges::all_of(achievements.Achievements,
                               [this](const AchievementData& data) { return IsUnlocked(data.Id); });
}

int16_t SavedProgress::ComputeSavedPoints(const AchievementDataList& achievements, const ProgressManager& ranks) const {
    int64_t points = miniGamePoints;
    // Only whole points count, so 150 seconds give 2. The cap comes before the cast, which is
    // undefined for a float too large for the integer.
    points += static_cast<int64_t>(std::min<float>(playTime / SECONDS_PER_POINT, ProgressManager::MAX_POINTS));
    for (size_t index = 0; index < unlocked.size(); ++index) {
        // An unlocked id that the list does not know adds nothing.
        const AchievementData* data = unlocked[index] ? achievements.Find(static_cast<AchievementId>(index)) : nullptr;
        if (data) points += ranks.AchievementPointsFor(data->Rank);
    }
    return ProgressManager::ClampPoints(points);
}

} // namespace pimlet
