/*
 * Places the button, lights it, animates its unread dot and passes clicks on through the signal
 * Clicked. Whoever owns the button decides when it is lit or unread; nothing here remembers more
 * than the dot's own active flag. The tweens run on unscaled time, so a paused game clock does not
 * stop them.
 */
#include "chat/mobile/chat_history_button.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/image.h"
#include "engine/content/fields.h"
#include "engine/scene/tween.h"

namespace pimlet {
namespace {

constexpr float POP_DURATION = 0.35f, POP_OVERSHOOT = 2.5f;
constexpr float PULSE_DURATION = 0.7f, PULSE_SCALE = 1.15f;

} // namespace

void ChatHistoryButton::Describe(Fields& fields) {
    fields.Required("content", m_content).Required("background", m_background).Required("unreadDot", m_unreadDot);
    fields("buttonColor", m_buttonColor)("buttonActiveColor", m_buttonActiveColor)("buttonSpacing", m_buttonSpacing);
}

// With a field at x 100, 400 wide and 60 high, and a spacing of 10, the square starts at x 510 and
// measures 60 by 60.
void ChatHistoryButton::PlaceBeside(const Widget& input) {
    Widget::Of(Object()).Place(Align::BottomLeft, input.position + Vec2(input.size.x + m_buttonSpacing, 0),
                               Vec2(input.size.y));
}

void ChatHistoryButton::SetLit(bool lit) {
    m_background->color = lit ? m_buttonActiveColor : m_buttonColor;
}

void ChatHistoryButton::SetUnread(bool unread) {
    SceneObject& dot = *m_unreadDot;
    // Keeps a further unread line from restarting a pulse that already runs.
    if (dot.IsActiveSelf() == unread) return;
    // The pulse loops forever, so it has to be stopped before the dot is hidden.
    Tween::KillAll(&dot);
    dot.SetActive(unread);
    if (!unread) return;

    const auto pulse = [&dot] {
        Tween::Scale(dot, Vec3{PULSE_SCALE}, PULSE_DURATION)
            .With(Ease::InOutSine)
            .Loops(Tween::FOREVER, Tween::Loop::YoYo)
            .Unscaled();
    };
    dot.SetLocalScale(Vec3{0});
    Tween::Scale(dot, Vec3{1}, POP_DURATION).With(Ease::OutBack, POP_OVERSHOOT).Unscaled().OnComplete(pulse);
}

void ChatHistoryButton::OnCreate() {
    Object().Get<Button>()->Clicked.Connect(this, &ChatHistoryButton::OnClick);
}

void ChatHistoryButton::OnClick() {
    // Brings a punch still under way to its end, so that quick taps do not build on a distorted
    // scale.
    Tween::CompleteAll(m_content.Get());
    Tween::PunchScale(*m_content, Vec3{0.2f}, 0.3f, 5, 0.5f).Unscaled();
    Clicked();
}

} // namespace pimlet
