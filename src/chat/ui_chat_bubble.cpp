/*
 * Takes a bubble through showing, fading and gone. Show restarts the clock, the fade and the pop;
 * OnUpdate counts the time and calls Hide when it is up; the fade that Hide starts ends in Finish,
 * which switches the object off. The fade of the showing and the fade behind walls keep separate
 * alphas, multiplied in ApplyAlpha, so that neither disturbs the other.
 */
#include "chat/ui_chat_bubble.h"

#include "engine/base/random.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace pimlet {

void UIChatBubble::Describe(Fields& fields) {
    fields.Required("text", m_text).Required("background", m_background).Required("group", m_group);
    fields("userNameText", m_userNameText)("fadeOutDuration", m_fadeOutDuration)("fadeInDuration", m_fadeInDuration);
    fields("popInDuration", m_popInDuration)("popInStartScale", m_popInStartScale);
    fields("minTextWidth", m_minTextWidth)("maxTextWidth", m_maxTextWidth)("maxLines", m_maxLines);
    fields("paddingLeft", m_paddingLeft)("paddingRight", m_paddingRight);
    fields("paddingTop", m_paddingTop)("paddingBottom", m_paddingBottom);
    fields("maxDistanceThroughWalls", m_maxDistanceThroughWalls)("wallLayers", m_wallLayers);
    fields("occlusionCheckInterval", m_occlusionCheckInterval)("occlusionFadeDuration", m_occlusionFadeDuration);
}

int UIChatBubble::SetText(std::string message, float displayDuration) {
    m_text->SetText(std::move(message));
    Show(displayDuration, true);
    return m_showing;
}

void UIChatBubble::Show(float duration, bool capLines) {
    ++m_showing;
    m_isDisplayed = true;
    m_time = 0;
    m_displayDuration = duration;
    Object().SetActive(true);
    if (m_userNameText) m_userNameText->SetActive(false);

    m_fadeAlpha = 0;
    FadeTo(1, m_fadeInDuration);
    m_scaleTween.Kill();
    // Starts from the stored base scale and not from the present one, which an interrupted pop
    // would have left too small.
    Object().SetLocalScale(m_baseScale * m_popInStartScale);
    m_scaleTween = Tween::Scale(Object(), m_baseScale, m_popInDuration).With(Ease::OutBack);
    UpdateLayout(capLines);

    // The wall test runs at once and sets its alpha without a fade, so a bubble that starts out
    // hidden does not flash up first.
    m_occluded = IsFarAndBehindWall();
    m_occlusionAlpha = m_occluded ? 0 : 1;
    // A random start keeps the bubbles of a crowd from all testing in one frame.
    m_nextOcclusionCheckTime = Clock::Time() + Random::Shared().Value() * m_occlusionCheckInterval;
    ApplyAlpha();
}

Label& UIChatBubble::Text() const {
    return *m_text;
}

void UIChatBubble::Hide() {
    if (!m_isDisplayed) return;
    FadeTo(0, m_fadeOutDuration).OnComplete([this] { Finish(); });
    m_scaleTween.Kill();
    m_scaleTween = Tween::Scale(Object(), m_baseScale * m_popInStartScale, m_fadeOutDuration).With(Ease::InQuad);
}

// If a caller holds number 3 and a newer text has made it 4, the call does nothing and the newer
// text stays.
void UIChatBubble::HideShowing(int showing) {
    if (showing == m_showing) Hide();
}

void UIChatBubble::HideAtOnce() {
    if (!m_isDisplayed) return;
    m_fadeTween.Kill();
    Finish();
}

float UIChatBubble::HideYield() {
    Hide();
    return m_fadeOutDuration;
}

// Takes the object's own scale as the one to pop up to. In mid-pop the object stands at a passing
// scale, and reading that would spoil later showings.
void UIChatBubble::OnCreate() {
    // One that was shown while its owner was inactive is in the middle of its pop.
    if (!m_isDisplayed || !m_scaleTween.IsPlaying()) m_baseScale = Object().LocalScale();
}

void UIChatBubble::OnUpdate() {
    if (!m_isDisplayed) return;
    m_time += Clock::DeltaTime();
    // The test of the fade keeps Hide from starting over in each frame of the fade-out. It also
    // lets a fade-in finish: with a duration of 0.05 s and a fade-in of 0.12 s, hiding waits for
    // the latter.
    if (m_time > m_displayDuration && !m_fadeTween.IsPlaying()) Hide();
    UpdateOcclusion();
    ApplyAlpha();
}

void UIChatBubble::Finish() {
    m_scaleTween.Kill();
    // Hiding shrinks the object, so the base scale is put back for whatever comes next.
    Object().SetLocalScale(m_baseScale);
    m_isDisplayed = false;
    Object().SetActive(false);
    if (m_userNameText) m_userNameText->SetActive(ShowUserNameWhenHidden);
}

void UIChatBubble::UpdateLayout(bool capLines) {
    m_text->style.maxLines = capLines ? m_maxLines : 0;
    // With the default limits, a text 60.3 wide gets 82, and one 240 wide gets 182 and has its
    // height measured again at that width.
    const float width = std::clamp(std::ceil(m_text->PreferredSize().x), m_minTextWidth, m_maxTextWidth);
    const Vec2 size{width, std::ceil(m_text->PreferredSize(width).y)};
    m_text->GetWidget().Place(Align::Bottom, {0, m_paddingBottom}, size);
    // A text of 100 by 20 with the default paddings gives a background of 118 by 54. The text is
    // raised by the bottom padding alone.
    m_background->Place(Align::Bottom, {}, size + Vec2(m_paddingLeft + m_paddingRight, m_paddingTop + m_paddingBottom));
}

void UIChatBubble::UpdateOcclusion() {
    if (Clock::Time() >= m_nextOcclusionCheckTime) {
        m_nextOcclusionCheckTime = Clock::Time() + m_occlusionCheckInterval;
        m_occluded = IsFarAndBehindWall();
    }
    // A fade of 0.25 s and a frame of 0.02 s give a step of 0.08. A duration of zero switches in
    // one frame and avoids the division.
    const float step = m_occlusionFadeDuration > 0 ? Clock::DeltaTime() / m_occlusionFadeDuration : 1;
    m_occlusionAlpha = MoveTowards(m_occlusionAlpha, m_occluded ? 0.0f : 1.0f, step);
}

bool UIChatBubble::IsFarAndBehindWall() const {
    const Camera* camera = Camera::Main();
    const Canvas* canvas = Object().GetInParents<Canvas>();
    // With no camera or canvas to test against, the bubble counts as visible.
    if (!camera || !canvas) return false;

    const Vec3 eye = camera->Object().Position();
    const Vec3 center{canvas->ToWorld() * Vec4{m_background->RectIn(canvas->GetWidget()).Center(), 0, 1}};
    // Near bubbles show through walls, so they need no line cast. Comparing squares spares the
    // root.
    if (DistanceSq(eye, center) < m_maxDistanceThroughWalls * m_maxDistanceThroughWalls) return false;
    return Physics::Linecast(eye, center, {m_wallLayers}).has_value();
}

void UIChatBubble::ApplyAlpha() {
    m_group->alpha = m_fadeAlpha * m_occlusionAlpha;
}

Tween UIChatBubble::FadeTo(float alpha, float duration) {
    m_fadeTween.Kill();
    return m_fadeTween = Tween::Value(this, m_fadeAlpha, alpha, duration, [this](float value) { m_fadeAlpha = value; });
}

} // namespace pimlet
