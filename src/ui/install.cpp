#include "ui/install.h"

#include "engine/content/setup.h"
#include "ui/front_end/bouncing_dots.h"
#include "ui/front_end/local_server_button.h"
#include "ui/front_end/main_menu_camera_transition.h"
#include "ui/front_end/menu_extra.h"
#include "ui/front_end/menu_stage.h"
#include "ui/front_end/model_slot.h"
#include "ui/front_end/skin_preview.h"
#include "ui/front_end/ui_create_character_page.h"
#include "ui/front_end/ui_join_server_page.h"
#include "ui/front_end/ui_main_menu.h"
#include "ui/front_end/ui_socials.h"
#include "ui/front_end/ui_title_screen.h"
#include "ui/hud/ui_hud_page.h"
#include "ui/overlays/screen_fader.h"
#include "ui/overlays/ui_modals.h"
#include "ui/overlays/ui_notifications.h"
#include "ui/pages/page_animator.h"
#include "ui/shapes/ui_rounded_image.h"
#include "ui/ui_manager.h"
#include "ui/ui_sounds.h"

namespace pimlet {

void InstallUi(Setup& setup) {
    setup.Components<UIManager, UIPage, PageAnimator, UISounds, UIModals, UINotifications, UIRoundedImage>();
    setup.At(StartupPhase::BeforeScene, &ScreenFader::Bootstrap);

    // The front end
    setup
        .Components<UITitleScreen, UIMainMenu, UICreateCharacterPage, UIJoinServerPage, UISocials, LocalServerButton>();
    setup.Components<MainMenuCameraTransition, MenuStage, MenuExtra, SkinPreview, ModelSlot, BouncingDots>();

    // The HUD
    setup.Components<UiHudPage>();
}

} // namespace pimlet
