// The one list of the libraries that make up the game.
#pragma once

#include "engine/content/engine.h"

namespace pimlet {

std::vector<Installer> GameInstallers();

} // namespace pimlet
