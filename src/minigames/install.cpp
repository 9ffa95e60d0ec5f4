/*
 * Gathers the registration of the mini-games and attractions. Those with an installer of their own
 * are registered through it, and the rest are listed here directly as component types.
 */
#include "minigames/install.h"

#include "engine/content/setup.h"
#include "minigames/football/install.h"
#include "minigames/high_jump/install.h"
#include "minigames/jail/pressure_plate.h"
#include "minigames/jail/pressure_plate_jail.h"
#include "minigames/painting/painting_portal.h"
#include "minigames/painting/painting_ripple.h"
#include "minigames/play_ambient.h"
#include "minigames/polls/poll_station.h"
#include "minigames/polls/poll_station_choice.h"
#include "minigames/quiz/install.h"
#include "minigames/race/install.h"
#include "minigames/scoreboard/mini_game_board_view.h"
#include "minigames/tower/only_up_area.h"
#include "minigames/tower/only_up_mover.h"

namespace pimlet {

void InstallMiniGames(Setup& setup) {
    // The quiz, and the scoreboard that it shares with the race
    setup.Components<MiniGameBoardView>();
    InstallQuiz(setup);

    // Sports
    InstallFootball(setup);
    InstallHighJump(setup);

    // Races
    InstallRaces(setup);

    // Attractions
    setup.Components<OnlyUpArea, OnlyUpCheckpoint, OnlyUpMover>();
    // The portal has a ripple among its required fields, so the two belong together.
    setup.Components<PaintingPortal, PaintingRipple>();
    setup.Components<PollStation, PollStationChoice>();
    // PlayAmbient is no part of the jail and is just listed beside it; the jail itself needs the
    // plates, whose signal opens it.
    setup.Components<PressurePlate, PressurePlateJail, PlayAmbient>();
}

} // namespace pimlet
