#include "minigames/race/install.h"

namespace pimlet {

void InstallRaces(Setup&) {}

} // namespace pimlet
