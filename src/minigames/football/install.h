// Registers football: the pitch, the ball and their overlay.
#pragma once

namespace pimlet {

class Setup;

void InstallFootball(Setup& setup);

} // namespace pimlet
