// Registers housing's components, and plugs it into the chat, the console and the interface.
#pragma once

namespace pimlet {

class Setup;

void InstallHousing(Setup& setup);

} // namespace pimlet
