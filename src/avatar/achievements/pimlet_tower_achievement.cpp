/*
 * Measures the stack around the owned avatar at each check and unlocks the achievement once it has
 * stayed high enough. The height comes from following StandingOnPimlet downwards, from the avatar
 * to the ground and from the others to the avatar.
 */
#include "avatar/achievements/pimlet_tower_achievement.h"

#include "avatar/networked_pimlet.h"
#include "avatar/riding/platform_rider_sync.h"
#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

ProcessWide<float> s_checkTimer;
ProcessWide<float> s_holdTime;

// How many steps down from the rider the other one is, or the ground when the other is null.
std::optional<int> StepsDown(const PlatformRiderSync& rider, const PlatformRiderSync* other) {
    const PlatformRiderSync* below = &rider;
    for (int steps = 1; steps <= PimletTowerAchievement::MAX_HEIGHT && below; ++steps) {
        below = below->StandingOnPimlet();
        // Compared before the loop tests for null, so a search for the ground matches when below
        // becomes null. Any other search ends there without a result.
        if (below == other) return steps;
    }
    return std::nullopt;
}

} // namespace

void PimletTowerAchievement::Update(NetworkedPimlet& avatar) {
    if (avatar.IsAchievementUnlocked(AchievementId::PIMLET_TOWER)) return;
    *s_checkTimer -= Clock::DeltaTime();
    if (*s_checkTimer > 0) return;
    *s_checkTimer = CHECK_INTERVAL;

    *s_holdTime = GetTowerHeight(avatar) < REQUIRED_HEIGHT ? 0 : *s_holdTime + CHECK_INTERVAL;
    // One low reading puts the hold time back to zero, so about five high readings in a row, 0.2
    // seconds apart, are needed.
    if (*s_holdTime >= HOLD_TIME) avatar.UnlockAchievement(AchievementId::PIMLET_TOWER);
}

int PimletTowerAchievement::GetTowerHeight(const NetworkedPimlet& avatar) {
    const auto* rider = avatar.Object().Get<PlatformRiderSync>();
    if (!rider) return 1;

    int levelsAbove = 0;
    for (const NetworkedPimlet* other : NetworkedPimlet::All()) {
        const auto* otherRider = other->Object().Get<PlatformRiderSync>();
        if (otherRider && other != &avatar)
            levelsAbove = std::max(levelsAbove, StepsDown(*otherRider, rider).value_or(0));
    }
    // The steps to the ground include the avatar itself: standing on one other gives 2, and two
    // levels above make 4.
    return StepsDown(*rider, nullptr).value_or(MAX_HEIGHT + 1) + levelsAbove;
}

} // namespace pimlet
