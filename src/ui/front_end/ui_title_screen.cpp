/*
 * Waits, wipes the artwork away and starts the camera's transition to the main menu, unless Skip
 * cuts this short. PlayIntro and Skip each start that transition, so Skip first stops the routine.
 */
#include "ui/front_end/ui_title_screen.h"

#include "core/mobile_manager.h"
#include "engine/canvas/image.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"
#include "ui/front_end/main_menu_camera_transition.h"
#include "ui/ui_manager.h"

namespace pimlet {

void UITitleScreen::Describe(Fields& fields) {
    UIPage::Describe(fields);
    fields("waitDuration", m_waitDuration)("transitionDuration", m_transitionDuration);
    fields("transitionImages", m_transitionImages);
}

void UITitleScreen::OnUpdate() {
    // On a mobile platform this skips in the first update, without any press.
    if (MobileManager::IsMobilePlatform() || Input::Pressed(InputConsts::Action::UISubmit)) Skip();
}

void UITitleScreen::Skip() {
    if (std::exchange(m_skipped, true) || IsHiding()) return;
    // Both must end before the images are cleared, or the wipe would fill them again.
    m_transitionCo.Stop();
    m_wipe.Kill();
    for (const Ref<Image>& image : m_transitionImages) image->fillAmount = 0;
    UIManager::Instance()->GetMainMenuCameraTransition()->StartTransition(true);
}

Routine UITitleScreen::PlayIntro() {
    co_await Seconds(m_waitDuration);
    m_wipe = Tween::Over(this, m_transitionDuration, [this](float t) {
                 // At an eased t of 0.25, three quarters of each image are left.
                 for (const Ref<Image>& image : m_transitionImages) image->fillAmount = 1 - t;
             }).With(Ease::InSine);
    co_await Seconds(m_transitionDuration);
    UIManager::Instance()->GetMainMenuCameraTransition()->StartTransition(false);
}

} // namespace pimlet
