// Registers the animator, and steps every running one each frame.
#pragma once

namespace pimlet {

class Setup;

void InstallAnimation(Setup& setup);

} // namespace pimlet
