/*
 * Compares the button's state with the one last drawn, once a frame, and tweens the background
 * colour and the scale towards the new one. Setup must come first, as the rest works through the
 * button and image it stores. Each new tween kills the one before it, so that two never pull at
 * the same value.
 */
#include "mail/ui/kit/mail_button_feedback.h"

#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/image.h"
#include "ui/ui_sounds.h"

namespace pimlet {

void MailButtonFeedback::Setup(Button& button, Image& background, const MailButtonColors& colors,
                               const Manner& manner) {
    m_button = &button;
    m_background = &background;
    m_colors = colors;
    m_manner = manner;
    background.color = colors.normal;
    button.Clicked.Connect(this, &MailButtonFeedback::Bounce);
    if (!manner.hoverSound) Object().Add<SilentHover>();
}

void MailButtonFeedback::SetColors(const MailButtonColors& colors) {
    m_colors = colors;
    if (IsActiveAndEnabled()) return FadeBackground();
    // An inactive button is at rest, so it takes the new colour at once.
    m_background->color = colors.normal;
}

MailButtonFeedback::State MailButtonFeedback::CurrentState() const {
    if (!m_button->interactable) return State::Resting;
    // A press only counts under the pointer: dragged off, a held button goes back to Resting, or
    // to Hovered if it is selected.
    if (m_button->IsHovered()) return m_button->IsPressed() ? State::Pressed : State::Hovered;
    return m_button->IsSelected() ? State::Hovered : State::Resting;
}

float MailButtonFeedback::TargetScale() const {
    if (m_state == State::Resting) return 1;
    return m_state == State::Pressed ? m_manner.pressedScale : m_manner.hoverScale;
}

void MailButtonFeedback::OnUpdate() {
    if (std::exchange(m_state, CurrentState()) == CurrentState()) return;
    FadeBackground();
    m_scaleTween.Kill();
    m_scaleTween = Tween::Scale(Object(), Vec3(TargetScale()), FADE).Unscaled();
}

void MailButtonFeedback::OnDisable() {
    m_colorTween.Kill();
    m_scaleTween.Kill();
    // Matches the scale and colour reset below. If the pointer is on the button when it comes
    // back, OnUpdate sees a change and fades it in.
    m_state = State::Resting;
    Object().SetLocalScale(Vec3(1));
    m_background->color = m_colors.normal;
}

void MailButtonFeedback::FadeBackground() {
    const Color lit = m_state == State::Pressed ? m_colors.pressed : m_colors.hover;
    m_colorTween.Kill();
    m_colorTween =
        CanvasTween::Recolor(*m_background, m_state == State::Resting ? m_colors.normal : lit, FADE).Unscaled();
}

void MailButtonFeedback::Bounce() {
    // Taken over here, so that the next OnUpdate sees no change and lets the bounce run.
    m_state = CurrentState();
    FadeBackground();
    m_scaleTween.Kill();
    Object().SetLocalScale(Vec3(m_manner.pressedScale));
    m_scaleTween = Tween::Scale(Object(), Vec3(TargetScale()), BOUNCE).With(Ease::OutBack, BOUNCE_OVERSHOOT).Unscaled();
}

} // namespace pimlet
