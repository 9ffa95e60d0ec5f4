/*
 * Maps a value from 0 to 1 and a coverage share onto the handle's anchors, and maps pointer
 * positions on the track back to a value. A press records where on the handle it landed, and each
 * drag subtracts that grip, so the handle does not jump under the pointer.
 */
#include "engine/canvas/controls/scrollbar.h"

#include "engine/content/fields.h"

namespace pimlet {
namespace {

constexpr float MIN_HANDLE_SHARE = 0.08f;

} // namespace

Scrollbar::Scrollbar() {
    navigation.mode = Navigation::Mode::None;
    PointerDown.Connect(this, &Scrollbar::Grab);
    Dragged.Connect(this, &Scrollbar::DragTo);
}

void Scrollbar::Describe(Fields& fields) {
    Control::Describe(fields);
    fields.Required("handle", handle)("vertical", vertical);
}

void Scrollbar::Show(float value, float coverage) {
    m_value = Clamp01(value);
    m_coverage = Clamp01(coverage);
    // The start runs only over what the handle leaves free: value 0.5 with coverage 0.2 spans 0.4
    // to 0.6.
    const float start = m_value * (1 - HandleShare()), end = start + HandleShare();
    if (vertical) {
        // Shares count from the top but anchors from the bottom, so start and end are flipped and
        // swapped.
        handle->Stretch({}, {0, 1 - end}, {1, 1 - start});
    } else {
        handle->Stretch({}, {start, 0}, {end, 1});
    }
}

float Scrollbar::HandleShare() const {
    return std::max(m_coverage, MIN_HANDLE_SHARE);
}

float Scrollbar::ShareAt(Vec2 screenPoint) const {
    const Widget& track = *handle->Parent();
    const Rect rect = track.LocalRect();
    const Vec2 point = track.FromScreen(screenPoint);
    return vertical ? InverseLerp(rect.max.y, rect.min.y, point.y) : InverseLerp(rect.min.x, rect.max.x, point.x);
}

// A press beside the handle brings its middle there.
void Scrollbar::Grab(const PointerEvent& event) {
    m_grip = ShareAt(event.position) - m_value * (1 - HandleShare());
    if (m_grip < 0 || m_grip > HandleShare()) m_grip = HandleShare() / 2;
    DragTo(event);
}

void Scrollbar::DragTo(const PointerEvent& event) {
    // A handle that fills the track has nowhere to go, and the division below would be by zero.
    if (event.button != MouseButton::Left || !IsUsable() || HandleShare() >= 1) return;
    Show((ShareAt(event.position) - m_grip) / (1 - HandleShare()), m_coverage);
    Changed(m_value);
}

} // namespace pimlet
