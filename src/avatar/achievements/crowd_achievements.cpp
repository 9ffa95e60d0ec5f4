/*
 * At each check, compares the spawner's count of online players with the lowest tier the avatar
 * still lacks. The countdown is shared by all calls and not kept per avatar.
 */
#include "avatar/achievements/crowd_achievements.h"

#include "avatar/networked_pimlet.h"
#include "avatar/pimlet_spawner.h"
#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

constexpr std::pair<AchievementId, int> TIERS[] = {{AchievementId::CROWD_50, 50}, {AchievementId::CROWD_100, 100}};

ProcessWide<float> s_checkTimer;

} // namespace

void CrowdAchievements::Update(NetworkedPimlet& avatar) {
    *s_checkTimer -= Clock::DeltaTime();
    if (*s_checkTimer > 0) return;
    *s_checkTimer = CHECK_INTERVAL;

    const PimletSpawner* spawner = PimletSpawner::Instance();
    for (const auto& [id, players] : TIERS) {
        if (avatar.IsAchievementUnlocked(id)) continue;
        if (spawner && spawner->OnlinePlayerCount() >= players) {
            avatar.UnlockAchievement(id);
            *s_checkTimer = SECOND_UNLOCK_DELAY;
        }
        // Ends at the first missing tier: with 120 players, the 50 tier unlocks now and the 100
        // tier at the check five seconds later.
        return;
    }
}

} // namespace pimlet
