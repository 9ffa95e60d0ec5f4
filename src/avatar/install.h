// Registers the components and start-up steps of the avatar and what it meets in the world.
#pragma once

namespace pimlet {

class Setup;

void InstallAvatar(Setup& setup);

} // namespace pimlet
