// Registers the components and start-up steps of the core services.
#pragma once

namespace pimlet {

class Setup;

void InstallCore(Setup& setup);

} // namespace pimlet
