// Registers the high-jump bar.
#pragma once

namespace pimlet {

class Setup;

void InstallHighJump(Setup& setup);

} // namespace pimlet
