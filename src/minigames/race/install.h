// Registers the networked race, the timed races and their displays.
#pragma once

namespace pimlet {

class Setup;

void InstallRaces(Setup& setup);

} // namespace pimlet
