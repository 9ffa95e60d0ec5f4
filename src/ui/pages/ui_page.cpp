/*
 * Takes a page through its life: inactive, shown, hiding and inactive again. Initialize must come
 * first, because it records the rest poses that the pop moves to and from. Show and Hide start the
 * fade and the pop side by side, and every way of hiding ends in OnOutAnimationFinished, which
 * clears the state and switches the object off.
 */
#include "ui/pages/ui_page.h"

#include "core/game_manager.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/controls/modal_window.h"
#include "engine/canvas/widget.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"
#include "ui/pages/page_animator.h"

namespace pimlet {

void UIPage::Describe(Fields& fields) {
    fields("animator", m_animator)("popTargets", m_popTargets)("popScale", m_popScale)("popOffset", m_popOffset);
    fields("popInDuration", m_popInDuration)("popOutDuration", m_popOutDuration);
}

void UIPage::Initialize(PageId id) {
    m_id = id;
    // Read before a pop has moved anything. The entries stay in step with m_popTargets by index,
    // which PlayPop and ResetPop rely on.
    for (const Ref<Widget>& target : m_popTargets)
        m_popRest.push_back({target->Object().LocalScale(), target->position});
}

void UIPage::Show() {
    // A page that is still hiding counts as shown, so a Show during the hide does nothing.
    if (m_shown) return;
    Object().SetActive(true);
    m_shown = true;
    m_isHiding = false;
    m_shownFrame = Clock::FrameCount();
    if (m_animator) m_animator->PlayShow([this] { OnInAnimationFinished(); });
    PlayPop(true);
}

void UIPage::Hide(bool instant) {
    // An instant hide may cut short one that is already running; a second animated one may not.
    if (!m_shown || (m_isHiding && !instant)) return;
    const auto finish = [this] { OnOutAnimationFinished(); };
    if (!instant && m_animator) {
        m_isHiding = true;
        m_animator->PlayHide(finish);
        PlayPop(false);
    } else if (!instant && PlayCodeHide(finish)) {
        // If PlayCodeHide has already called finish, m_shown is false by now, and the page must
        // not be marked as hiding again.
        m_isHiding = m_shown;
    } else {
        finish();
    }
}

void UIPage::OnOutAnimationFinished() {
    m_shown = false;
    m_isHiding = false;
    // Puts the targets back at rest, so that the next show does not inherit the low pose.
    ResetPop();
    Object().SetActive(false);
}

bool UIPage::WasAskedToClose() const {
    if (ShownThisFrame() || ModalWindow::IsAnyOpen()) return false;
    return Input::Pressed(InputConsts::Action::UICancel) || Input::Pressed(InputConsts::Action::UIPause);
}

void UIPage::OnActivated() {
    if (GameManager* game = GameManager::Instance()) game->AddCursorLock(false, this);
}

void UIPage::OnDeactivated() {
    if (GameManager::IsInstanced()) GameManager::Instance()->RemoveCursorLock(this);
}

void UIPage::PlayPop(bool show) {
    m_popTween.Kill();
    if (m_popRest.empty()) return;

    const float duration = show ? m_popInDuration : m_popOutDuration;
    const Ease ease = show ? Ease::OutCubic : Ease::InCubic;
    m_popTween = Tween::Sequence(this).Unscaled();
    for (size_t i = 0; i < m_popRest.size(); ++i) {
        Widget& target = *m_popTargets[i];
        // With the default values, a target resting at scale 1 and y 100 has its low pose at scale
        // 0.96 and y 86.
        const PopPose low{m_popRest[i].scale * m_popScale, m_popRest[i].position - Vec2(0, m_popOffset)};
        // Only a show jumps to the low pose first. A hide sets out from wherever the target is, so
        // one that interrupts a show does not jerk.
        if (show) {
            target.Object().SetLocalScale(low.scale);
            target.position = low.position;
        }
        const PopPose& goal = show ? m_popRest[i] : low;
        m_popTween.Insert(0, Tween::Scale(target.Object(), goal.scale, duration).With(ease));
        m_popTween.Insert(0, CanvasTween::Move(target, goal.position, duration).With(ease));
    }
}

void UIPage::ResetPop() {
    m_popTween.Kill();
    for (size_t i = 0; i < m_popRest.size(); ++i) {
        m_popTargets[i]->Object().SetLocalScale(m_popRest[i].scale);
        m_popTargets[i]->position = m_popRest[i].position;
    }
}

bool UIPage::Holds(const Control& control) const {
    return control.Object().IsInside(Object());
}

} // namespace pimlet
