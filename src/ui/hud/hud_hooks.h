// Where the activities plug into the HUD and the pause menu, which know nothing of them. Fill these in at start-up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/signal.h"

namespace pimlet {

class IInteractable;
class NetworkedPimlet;
class UiHudPage;

struct HudHooks {
    static HudHooks& Get();

    // Once, with the page still inactive: the moment to put a panel into its ActivitySlot.
    Signal<UiHudPage&> Initialized;
    // In every frame in which the HUD is shown, even under another page.
    Signal<UiHudPage&> Updated;

    // While it holds, the HUD takes no keys.
    std::function<bool()> blocksInput;
    // The touch HUD's interact button shows a foot for these.
    std::function<bool(const IInteractable&)> isKicked;

    // For the player list: the name of the place that a player is in, empty when outdoors, and a number that changes
    // whenever anybody's does.
    std::function<std::string(const NetworkedPimlet&)> indoorPlaceOf;
    std::function<int()> locationsVersion;

    // For the pause menu, which offers the way home to a player who has one and is in none of the games.
    std::function<bool()> hasHome;
    std::function<void()> goHome;
    std::vector<std::function<bool()>> isInMiniGame;
    // A gamepad has no button to spare for the mail, so the pause menu offers it.
    std::function<bool()> hasMail;
};

} // namespace pimlet
