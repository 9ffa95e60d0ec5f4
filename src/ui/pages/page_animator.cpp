/*
 * Fades a page's CanvasGroup in or out; both directions go through FadeTo, which keeps one tween
 * at a time, so a new fade ends the one before it.
 */
#include "ui/pages/page_animator.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/content/fields.h"

namespace pimlet {

void PageAnimator::Describe(Fields& fields) {
    fields("showDuration", m_showDuration)("hideDuration", m_hideDuration);
}

void PageAnimator::PlayShow(std::function<void()> onFinished) {
    // A show begins fully clear, whatever alpha an earlier fade left behind.
    Object().GetOrAdd<CanvasGroup>().alpha = 0;
    FadeTo(true, m_showDuration, std::move(onFinished));
}

void PageAnimator::PlayHide(std::function<void()> onFinished) {
    FadeTo(false, m_hideDuration, std::move(onFinished));
}

void PageAnimator::FadeTo(bool shown, float duration, std::function<void()> onFinished) {
    CanvasGroup& group = Object().GetOrAdd<CanvasGroup>();
    group.interactable = shown;
    // Two running fades would pull the same alpha in opposite directions.
    m_fade.Kill();
    m_fade = CanvasTween::Fade(group, shown ? 1 : 0, duration).Unscaled().OnComplete(std::move(onFinished));
}

} // namespace pimlet
