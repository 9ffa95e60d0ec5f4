// Registers what gives avatars and neighbours their look, name and voice.
#pragma once

namespace pimlet {

class Setup;

void InstallAvatarLook(Setup& setup);

} // namespace pimlet
