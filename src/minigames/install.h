// Registers the components and start-up steps of the mini-games and attractions.
#pragma once

namespace pimlet {

class Setup;

void InstallMiniGames(Setup& setup);

} // namespace pimlet
