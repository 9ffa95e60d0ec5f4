/*
 * Registers the football components, has the overlay's bootstrap run before the scene, and tells
 * the HUD which interactable is kicked rather than used.
 */
#include "minigames/football/install.h"

#include "engine/content/setup.h"
#include "minigames/football/football_ball.h"
#include "minigames/football/football_pitch.h"
#include "minigames/football/view/football_goal_net.h"
#include "minigames/football/view/football_scoreboard.h"
#include "minigames/football/view/ui_football_hud.h"
#include "ui/hud/hud_hooks.h"

namespace pimlet {

void InstallFootball(Setup& setup) {
    setup.Components<FootballBall, FootballPitch, FootballGoalNet, FootballScoreboard>();
    setup.At(StartupPhase::BeforeScene, &UIFootballHud::Bootstrap);
    // With no game running Instance is null, which no object's address equals, so the answer is
    // false.
    HudHooks::Get().isKicked = [](const IInteractable& thing) { return &thing == FootballBall::Instance(); };
}

} // namespace pimlet
