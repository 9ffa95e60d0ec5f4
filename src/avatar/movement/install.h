// Registers what moves an avatar and its camera, and lets it ride.
#pragma once

namespace pimlet {

class Setup;

void InstallAvatarMovement(Setup& setup);

} // namespace pimlet
