#include "minigames/install.h"

#include "engine/content/setup.h"
#include "minigames/football/install.h"
#include "minigames/high_jump/install.h"
#include "minigames/race/install.h"
#include "minigames/scoreboard/mini_game_board_view.h"

namespace pimlet {

void InstallMiniGames(Setup& setup) {
    // The quiz, and the scoreboard that it shares with the race
    setup.Components<MiniGameBoardView>();

    // Sports
    InstallFootball(setup);
    InstallHighJump(setup);

    // Races
    InstallRaces(setup);

    // Attractions
}

} // namespace pimlet
