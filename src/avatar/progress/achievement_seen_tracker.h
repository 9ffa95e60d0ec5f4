// Which of the player's unlocked achievements they have not yet looked at on the achievements page.
#pragma once

#include <vector>

#include "core/achievement_id.h"
#include "engine/base/signal.h"

namespace pimlet {

class AchievementSeenTracker {
public:
    // What is already unlocked when the tracker first runs counts as seen.
    static void Init(const std::vector<bool>& unlocked);
    static void NotifyUnlocksChanged(const std::vector<bool>& unlocked);

    static bool IsNew(AchievementId id);
    static bool HasNew();

    // Gives the new ones in order, and marks them as seen.
    static std::vector<AchievementId> ConsumeNew();

    static Signal<>& Changed();

private:
    static void Save();
};

} // namespace pimlet
