/*
 * Hands the high-jump bar to the setup as a component type.
 */
#include "minigames/high_jump/install.h"

#include "engine/content/setup.h"
#include "minigames/high_jump/networked_high_jump_bar.h"

namespace pimlet {

void InstallHighJump(Setup& setup) {
    setup.Components<NetworkedHighJumpBar>();
}

} // namespace pimlet
