// Registers what an avatar meets in the world: prompts, doors, trigger volumes and the tutorial.
#pragma once

namespace pimlet {

class Setup;

void InstallAvatarWorld(Setup& setup);

} // namespace pimlet
