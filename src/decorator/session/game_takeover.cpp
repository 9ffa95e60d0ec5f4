/*
 * Ties the borrowed game state to this object's lifetime: the constructor takes it and the
 * destructor gives it back. The owner's address is the key of the cursor lock, so the owner has to
 * outlive this object.
 */
#include "decorator/session/game_takeover.h"

#include "core/game_manager.h"
#include "engine/render/light_volume.h"
#include "housing/rooms/house_interior.h"
#include "ui/hud/ui_hud_page.h"
#include "ui/scene_helpers/baked_light_volume_switcher.h"

namespace pimlet {

GameTakeover::GameTakeover(const Component& owner, const HouseInterior& interior) : m_owner(owner) {
    if (GameManager::IsInstanced()) {
        GameManager::Instance()->LockControls(true);
        GameManager::Instance()->AddCursorLock(false, &m_owner);
    }
    BakedLightVolumeSwitcher::Override() = interior.Volume();
    if (UiHudPage* hud = UiHudPage::Find()) hud->SetHiddenForDecorating(true);
}

GameTakeover::~GameTakeover() {
    // Asked again rather than remembered, since the manager may have gone in the meantime.
    if (GameManager::IsInstanced()) {
        GameManager::Instance()->RemoveCursorLock(&m_owner);
        GameManager::Instance()->LockControls(false);
    }
    BakedLightVolumeSwitcher::Override() = nullptr;
    if (UiHudPage* hud = UiHudPage::Find()) hud->SetHiddenForDecorating(false);
}

} // namespace pimlet
