#include "minigames/install.h"

#include "minigames/race/install.h"

namespace pimlet {

void InstallMiniGames(Setup& setup) {
    // The quiz, and the scoreboard that it shares with the race

    // Sports

    // Races
    InstallRaces(setup);

    // Attractions
}

} // namespace pimlet
