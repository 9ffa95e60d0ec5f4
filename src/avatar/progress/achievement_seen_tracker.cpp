/*
 * Keeps two lists of flags indexed by achievement id, unlocked and seen; an id is new while the
 * first is set and the second is not. Init fills both, taking seen from the save if it is there,
 * and later unlocks come in through NotifyUnlocksChanged. ConsumeNew brings seen level with
 * unlocked, and only seen is saved here.
 */
#include "avatar/progress/achievement_seen_tracker.h"

#include "core/saves/save_utils.h"
#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

constexpr std::string_view SEEN_ACHIEVEMENT_KEY = "SEEN_ACHIEVEMENT_KEY";

ProcessWide<std::vector<bool>> s_unlocked;
ProcessWide<std::vector<bool>> s_seen;
ProcessWide<Signal<>> s_changed;

std::vector<AchievementId> NewIds() {
    std::vector<AchievementId> ids;
    for (size_t index = 0; index < s_unlocked->size(); ++index) {
        const auto id = static_cast<AchievementId>(index);
        if (AchievementSeenTracker::IsNew(id)) ids.push_back(id);
    }
    return ids;
}

} // namespace

void AchievementSeenTracker::Init(const std::vector<bool>& unlocked) {
    if (SaveUtils::KeyExists(SEEN_ACHIEVEMENT_KEY)) {
        *s_seen = SaveUtils::Load<std::vector<bool>>(SEEN_ACHIEVEMENT_KEY);
    } else {
        *s_seen = unlocked;
        Save();
    }
    NotifyUnlocksChanged(unlocked);
}

void AchievementSeenTracker::NotifyUnlocksChanged(const std::vector<bool>& unlocked) {
    *s_unlocked = unlocked;
    // Seen only grows, never falling shorter than unlocked, as IsNew and ConsumeNew rely on: with
    // 3 seen and 5 unlocked, two unseen flags are added.
    s_seen->resize(std::max(s_seen->size(), unlocked.size()));
    Changed()();
}

bool AchievementSeenTracker::IsNew(AchievementId id) {
    const auto index = static_cast<size_t>(id);
    return index < s_unlocked->size() && (*s_unlocked)[index] && !(*s_seen)[index];
}

bool AchievementSeenTracker::HasNew() {
    return !NewIds().empty();
}

std::vector<AchievementId> AchievementSeenTracker::ConsumeNew() {
    // Must be gathered before the copy below, after which nothing is new.
    auto ids = NewIds();
    // Copying also makes one that was locked again unseen, so that it is new when it is earned.
    if (!std::equal(s_unlocked->begin(), s_unlocked->end(), s_seen->begin())) {
        std::copy(s_unlocked->begin(), s_unlocked->end(), s_seen->begin());
        Save();
        Changed()();
    }
    return ids;
}

Signal<>& AchievementSeenTracker::Changed() {
    return *s_changed;
}

void AchievementSeenTracker::Save() {
    SaveUtils::Save(SEEN_ACHIEVEMENT_KEY, *s_seen);
}

} // namespace pimlet
