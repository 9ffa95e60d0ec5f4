/*
 * Registers the avatar's own components directly, then passes the same Setup on to the movement,
 * look and world installers, so that a single call to InstallAvatar covers all four groups.
 */
#include "avatar/install.h"

#include "avatar/achievements/achievement_trigger.h"
#include "avatar/achievements/enable_with_achievement.h"
#include "avatar/look/install_look.h"
#include "avatar/movement/install.h"
#include "avatar/networked_pimlet.h"
#include "avatar/pimlet_spawner.h"
#include "avatar/world/information_panel.h"
#include "avatar/world/install.h"
#include "engine/content/setup.h"

namespace pimlet {

void InstallAvatar(Setup& setup) {
    setup.Components<NetworkedPimlet, PimletSpawner, InformationPanel>();
    setup.Components<AchievementTrigger, EnableWithAchievement>();
    InstallAvatarMovement(setup);
    InstallAvatarLook(setup);
    InstallAvatarWorld(setup);
}

} // namespace pimlet
