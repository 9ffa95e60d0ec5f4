/*
 * Makes the races' components known to the content setup and hooks their displays into start-up
 * and the HUD. It runs before any scene is loaded, so the hooks look races up when they are called
 * instead of holding on to one.
 */
#include "minigames/race/install.h"

#include "engine/content/setup.h"
#include "engine/scene/scene.h"
#include "minigames/race/course/moving_obstacle.h"
#include "minigames/race/course/race_volumes.h"
#include "minigames/race/displays/ui_race.h"
#include "minigames/race/displays/ui_race_countdown.h"
#include "minigames/race/displays/ui_race_mini_game.h"
#include "minigames/race/race_mini_game_manager.h"
#include "minigames/race/timed/race_trigger.h"
#include "ui/hud/hud_hooks.h"

namespace pimlet {

void InstallRaces(Setup& setup) {
    setup.Components<RaceMiniGameManager, RaceMiniGameTrigger, CheckpointTrigger, RespawnTrigger>();
    setup.Components<MovingPlatform, RotateObstacle, SwingObstacle>();
    setup.Components<RaceTrigger, RaceFinishTrigger>();
    setup.Components<UIRace, UIRaceCountdown, UIRaceMiniGame>();

    setup.At(StartupPhase::BeforeScene, &UIRaceCountdown::Bootstrap);
    // AddTo is static, so there is no owner to pass. It builds a panel for each HUD that is
    // initialized.
    HudHooks::Get().Initialized.Connect(nullptr, &UIRace::AddTo);
    // Once, for every race there is: a race is made anew with each scene.
    HudHooks::Get().isInMiniGame.push_back([] {
        // One race with the local player in it is enough, and with no race in the scene the answer
        // is false.
        return std::ranges::any_of(Scene::FindAll<RaceMiniGameManager>(), &RaceMiniGameManager::IsLocalPlayerInGame);
    });
}

} // namespace pimlet
