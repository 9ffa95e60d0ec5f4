/*
 * Hands the setup the component types of the interface, grouped by where they are used, and the
 * functions it is to call at start-up or in each frame. Nothing is shown or created here: the
 * functions are passed by address and run when their phase comes. Some parts need only a component
 * entry, some only a start-up step, and the cinematic overlay has both.
 */
#include "ui/install.h"

#include "engine/content/setup.h"
#include "ui/achievements/ui_achievement_element.h"
#include "ui/achievements/ui_achievements_page.h"
#include "ui/action_hint.h"
#include "ui/boards/ui_leaderboard.h"
#include "ui/boards/ui_leaderboard_entry.h"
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
#include "ui/hud/touch/touch_controls.h"
#include "ui/hud/ui_emote_button.h"
#include "ui/hud/ui_emote_wheel.h"
#include "ui/hud/ui_hud_page.h"
#include "ui/hud/ui_hud_shortcut_button.h"
#include "ui/hud/ui_player_list.h"
#include "ui/hud/ui_profile.h"
#include "ui/overlays/screen_fader.h"
#include "ui/overlays/ui_announcement.h"
#include "ui/overlays/ui_cinematic_overlay.h"
#include "ui/overlays/ui_modals.h"
#include "ui/overlays/ui_notifications.h"
#include "ui/pages/page_animator.h"
#include "ui/pause/fps_counter.h"
#include "ui/pause/ui_pause_menu.h"
#include "ui/scene_helpers/baked_light_volume_switcher.h"
#include "ui/scene_helpers/npc_animator_culler.h"
#include "ui/scene_helpers/teaser_cameras.h"
#include "ui/scene_helpers/web_audio_callback_handler.h"
#include "ui/settings/graphics_settings.h"
#include "ui/settings/sound_settings.h"
#include "ui/settings/ui_settings_page.h"
#include "ui/settings/window_settings.h"
#include "ui/shapes/ui_rounded_image.h"
#include "ui/ui_manager.h"
#include "ui/ui_sounds.h"
#include "ui/update/ui_text_version.h"
#include "ui/update/ui_version_update_check.h"

namespace pimlet {

// Has to run before the BeforeScene phase begins, since several of the steps it hands over belong
// to that phase.
void InstallUi(Setup& setup) {
    // UIModals and UINotifications take their windows and toasts from the fields that their
    // Describe requires, so the content has to name them.
    setup.Components<UIManager, UIPage, PageAnimator, UISounds, UIModals, UINotifications, UIRoundedImage>();
    // The fader is in none of the component lists here, because its Bootstrap creates the object
    // and adds the component in code.
    setup.At(StartupPhase::BeforeScene, &ScreenFader::Bootstrap);

    // The front end
    setup
        .Components<UITitleScreen, UIMainMenu, UICreateCharacterPage, UIJoinServerPage, UISocials, LocalServerButton>();
    setup.Components<MainMenuCameraTransition, MenuStage, MenuExtra, SkinPreview, ModelSlot, BouncingDots>();
    setup.Components<DiscordSocialManager>();

    // The HUD
    setup.Components<UiHudPage, UIHudShortcutButton, UIEmoteWheel, UIEmoteButton, UIPlayerList, UIProfile>();
    setup.Components<TouchStick, TouchActionButton, TouchLookPad, ActionHint>();

    // The pages and overlays above it
    setup.Components<UIPauseMenu, FPSCounter, UIAchievementsPage, UIAchievementElement>();
    setup.Components<UISettingsPage, GraphicsSettings, WindowSettings, SoundSettings>();
    // UIAnnouncement has no start-up step, as its Show instantiates the banner's template at first
    // use.
    setup.Components<UIAnnouncement, UICinematicOverlay, UITextVersion, UIVersionUpdateCheck>();
    // This overlay comes from a template, unlike the fader. The step does nothing on a headless
    // run or when an overlay is already there.
    setup.At(StartupPhase::BeforeScene, &UICinematicOverlay::Bootstrap);
    setup.EachFrame(FramePhase::Early, &WindowsGameUpdater::DeliverAnswers);

    // In the town
    setup.Components<UILeaderboard, UILeaderboardEntry, NPCAnimatorCuller>();
    setup.Components<Teaser::CameraPanning, Teaser::CameraZooming, WebAudioCallbackHandler>();
    // Like the fader, this one is handed over as a start-up step alone.
    setup.At(StartupPhase::BeforeScene, &BakedLightVolumeSwitcher::Bootstrap);
}

} // namespace pimlet
