/*
 * Covers the screen with one image whose canvas group is faded between clear and opaque. Bootstrap
 * makes the single instance, which stays across scenes. Both fades go through Fade, which replaces
 * the running tween, and FadeTransition chains them in a routine with the caller's work and the
 * hold between them.
 */
#include "ui/overlays/screen_fader.h"

#include "engine/base/application.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/image.h"

namespace pimlet {
namespace {

constexpr int SORT_ORDER = 32767;

Ref<ScreenFader> s_instance;

} // namespace

void ScreenFader::Bootstrap() {
    if (s_instance || Application::IsHeadless()) return;
    SceneObject& object = SceneObject::Create("ScreenFader");
    object.KeepAcrossScenes();
    object.Add<ScreenFader>();
}

ScreenFader* ScreenFader::Instance() {
    return s_instance.Get();
}

void ScreenFader::OnCreate() {
    // A second fader destroys itself before it builds a canvas, and the first stays the instance.
    if (s_instance) return Object().Destroy();
    s_instance = this;
    Object().Add<Canvas>().order = SORT_ORDER;
    // The image itself stays opaque and only the group's alpha moves, so SetColor can change the
    // colour in the middle of a fade.
    m_image = &Image::Create(Object(), "FadeImage", m_color.WithAlpha(1));
    m_group = &m_image->Object().Add<CanvasGroup>();
    m_group->alpha = 0;
    SetBlocking(false);
}

Tween ScreenFader::FadeToBlack(float duration, Action onComplete) {
    return Fade(1, duration, std::move(onComplete));
}

Tween ScreenFader::FadeFromBlack(float duration, Action onComplete) {
    return Fade(0, duration, std::move(onComplete));
}

RoutineHandle ScreenFader::FadeTransition(Transition transition) {
    return StartRoutine(RunTransition(std::move(transition)));
}

bool ScreenFader::IsBlack() const {
    return m_group && m_group->alpha >= 1;
}

void ScreenFader::SetColor(Color color) {
    m_color = color;
    if (m_image) m_image->color = color.WithAlpha(1);
}

Tween ScreenFader::Fade(float targetAlpha, float duration, Action onComplete) {
    if (!m_group) return {};
    m_currentTween.Kill();
    // The pointer is taken from the start of either fade, and given back only when a fade to clear
    // ends.
    SetBlocking(true);
    const auto finish = [this, targetAlpha, onComplete = std::move(onComplete)] {
        // Cleared before onComplete runs, because that may start a new fade, whose tween must not
        // be wiped here.
        m_currentTween = {};
        m_group->alpha = targetAlpha;
        SetBlocking(targetAlpha > 0);
        if (onComplete) onComplete();
    };
    // Without a duration onComplete runs before this returns, and the caller gets an empty tween.
    if (duration <= 0) {
        finish();
        return {};
    }
    m_currentTween = CanvasTween::Fade(*m_group, targetAlpha, duration).With(m_ease).Unscaled().OnComplete(finish);
    return m_currentTween;
}

Routine ScreenFader::RunTransition(Transition transition) {
    const Tween fadeOut = FadeToBlack(transition.outDuration);
    co_await fadeOut;
    if (transition.onBlack) transition.onBlack();
    if (transition.holdDuration > 0) co_await Seconds(transition.holdDuration);
    if (transition.holdUntil) {
        // The time-out runs on unscaled time, so slowed game time does not stretch it. With the
        // default of 0 the loop ends at once, and onHoldTimeout is called if the condition is
        // still false.
        const double giveUpTime = Clock::UnscaledTime() + transition.holdTimeout;
        while (!transition.holdUntil() && Clock::UnscaledTime() < giveUpTime) co_await NextFrame();
        // Asked once more, so a condition that came true just as the time ran out does not count
        // as a time-out.
        if (!transition.holdUntil() && transition.onHoldTimeout) transition.onHoldTimeout();
    }
    const Tween fadeIn = FadeFromBlack(transition.inDuration);
    co_await fadeIn;
    if (transition.onComplete) transition.onComplete();
}

void ScreenFader::SetBlocking(bool block) {
    m_group->blocksPointer = block;
    m_group->interactable = block;
}

} // namespace pimlet
