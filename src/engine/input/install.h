// Loads the action map, and takes in the devices' events at the start of every frame.
#pragma once

namespace pimlet {

class Setup;

void InstallInput(Setup& setup);

} // namespace pimlet
