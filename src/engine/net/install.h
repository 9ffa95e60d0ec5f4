// Registers the networking components, and runs the network in the frame loop.
#pragma once

namespace pimlet {

class Setup;

void InstallNet(Setup& setup);

} // namespace pimlet
