/*
 * Moves its own object from the start pose to the end pose in a routine, then places the logo and
 * shows the main menu. An instant transition skips the waits, the glide and the sound but ends in
 * the same state.
 */
#include "ui/front_end/main_menu_camera_transition.h"

#include "engine/audio/audio.h"
#include "engine/content/fields.h"
#include "ui/ui_manager.h"

namespace pimlet {

void MainMenuCameraTransition::Describe(Fields& fields) {
    fields.Required("startTransform", m_startTransform).Required("endTransform", m_endTransform);
    fields("waitDuration", m_waitDuration)("transitionDuration", m_transitionDuration);
    fields("wooshEventRef", m_wooshEventRef);
    fields.Required("logo", m_logo).Required("logoInGamePosRot", m_logoInGamePosRot);
}

void MainMenuCameraTransition::StartTransition(bool instant) {
    // The old routine is stopped first, so that it cannot go on to show the menu, and its tween is
    // finished before a new one moves the same object.
    m_transitionCo.Stop();
    Tween::CompleteAll(&Object());
    m_transitionCo = StartRoutine(Transition(instant));
}

Routine MainMenuCameraTransition::Transition(bool instant) {
    TakePose(*m_startTransform);
    if (!instant) {
        co_await Seconds(m_waitDuration);
        Tween::Over(&Object(), m_transitionDuration, [this](float t) {
            Object().SetPose(Lerp(m_startTransform->Position(), m_endTransform->Position(), t),
                             Slerp(m_startTransform->Rotation(), m_endTransform->Rotation(), t));
        }).With(Ease::InOutCubic);
        Audio::PlayOneShot(m_wooshEventRef);
        // The tween runs alongside the routine, so this wait of equal length holds back the menu
        // until the glide is over.
        co_await Seconds(m_transitionDuration);
    }
    // This is the whole move when instant, and otherwise makes the end pose exact.
    TakePose(*m_endTransform);

    // As a child, since that pose follows the menu's layout.
    m_logo->SetParent(m_logoInGamePosRot.Get(), Keep::LocalPose);
    m_logo->SetLocalPosition({});
    m_logo->SetLocalRotation({});
    m_logo->SetLocalScale(Vec3(1));
    UIManager::Instance()->ShowPage(PageId::MAIN_MENU, {.popPrevious = true});
}

} // namespace pimlet
