/*
 * Drives a notice by one number, its presence: at 0 it is transparent and displaced by the slide,
 * at 1 opaque and at rest. Open runs it up, holds it and runs it down again, then deactivates the
 * object.
 */
#include "engine/canvas/controls/toast.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

constexpr float ENTER_TIME = 0.35f, LEAVE_TIME = 0.3f;

} // namespace

void Toast::Describe(Fields& fields) {
    fields("title", title)("description", description)("duration", duration)("slide", slide);
}

void Toast::SetTitle(std::string text) {
    if (title) title->SetText(std::move(text));
}

void Toast::SetDescription(std::string text) {
    if (description) description->SetText(std::move(text));
}

void Toast::Open() {
    // Taken only once, since a later call may find the widget in mid-slide.
    if (!m_restPosition) m_restPosition = GetWidget().position;
    Object().SetActive(true);
    ShowPresence(m_presence);

    const auto show = [this](float presence) { ShowPresence(presence); };
    m_animation.Kill();
    // Starts from the current presence, so reopening a leaving toast turns it round where it is.
    m_animation = Tween::Sequence(this)
                      .Unscaled()
                      .Append(Tween::Value(this, m_presence, 1.0f, ENTER_TIME, show).With(Ease::OutBack))
                      .AppendInterval(duration)
                      .Append(Tween::Value(this, 1.0f, 0.0f, LEAVE_TIME, show).With(Ease::InQuad))
                      .OnComplete([this] { Object().SetActive(false); });
}

void Toast::Withdraw() {
    m_animation.Kill();
    // Before the first Open there is no rest position for ShowPresence to read.
    if (m_restPosition) ShowPresence(0);
    Object().SetActive(false);
}

void Toast::ShowPresence(float presence) {
    m_presence = presence;
    Object().GetOrAdd<CanvasGroup>().alpha = presence;
    GetWidget().position = *m_restPosition + slide * (1 - presence);
}

} // namespace pimlet
