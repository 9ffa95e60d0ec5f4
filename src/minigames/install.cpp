#include "minigames/install.h"

#include "engine/content/setup.h"
#include "minigames/race/install.h"
#include "minigames/scoreboard/mini_game_board_view.h"

namespace pimlet {

void InstallMiniGames(Setup& setup) {
    // The quiz, and the scoreboard that it shares with the race
    setup.Components<MiniGameBoardView>();

    // Sports

    // Races
    InstallRaces(setup);

    // Attractions
}

} // namespace pimlet
