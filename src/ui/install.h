// Registers the components and start-up steps of the pages, the HUD and the overlays.
#pragma once

namespace pimlet {

class Setup;

void InstallUi(Setup& setup);

} // namespace pimlet
