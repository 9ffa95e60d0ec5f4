/*
 * Registers the decorator component and connects its state to two input blocks, of which the HUD's
 * also covers the closing frame.
 */
#include "decorator/install.h"

#include "decorator/house_decorator.h"
#include "engine/content/setup.h"
#include "ui/hud/hud_hooks.h"
#include "ui/ui_manager.h"

namespace pimlet {

void InstallDecorator(Setup& setup) {
    setup.Components<HouseDecorator>();
    UIManager::AddInputBlocker([] { return HouseDecorator::IsActive() || HouseDecorator::IsDialogOpen(); });
    HudHooks::Get().blocksInput = HouseDecorator::BlocksHudInput;
}

} // namespace pimlet
