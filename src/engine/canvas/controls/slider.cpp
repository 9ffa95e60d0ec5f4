/*
 * Turns drags and sideways moves into a number between min and max, and mirrors it in the anchors
 * of a fill and a handle and in a label. Both inputs go through SetValue, while AnnounceUse waits
 * for the release of a drag.
 */
#include "engine/canvas/controls/slider.h"

#include "engine/canvas/label.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

constexpr float DEFAULT_STEPS = 20;

} // namespace

Slider::Slider() {
    PointerDown.Connect(this, &Slider::DragTo);
    Dragged.Connect(this, &Slider::DragTo);
    PointerUp.Connect(this, [this](const PointerEvent& event) {
        if (event.button == MouseButton::Left && IsUsable()) AnnounceUse();
    });
}

void Slider::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("value", m_value)("min", min)("max", max)("wholeNumbers", wholeNumbers)("step", step)("suffix", suffix);
    fields.Required("track", track)("fill", fill)("handle", handle)("label", label);
}

void Slider::SetValue(float value) {
    const float before = m_value;
    ShowValue(value);
    // Compared after rounding and clamping, so a drag from 3 to 3.2 in whole numbers stays silent.
    if (m_value != before) Changed(m_value);
}

void Slider::ShowValue(float value) {
    // With min above max this nesting gives min, where std::clamp would be undefined.
    m_value = std::max(min, std::min(max, wholeNumbers ? static_cast<float>(RoundToInt(value)) : value));
    Refresh();
}

bool Slider::TakeMove(IVec2 direction) {
    if (direction.x == 0) return false;
    // A whole-number range of 0 to 5 would give 0.25, which rounds straight back, so the stride is
    // raised to 1.
    const float stride = step > 0 ? step : std::max((max - min) / DEFAULT_STEPS, wholeNumbers ? 1.0f : 0.0f);
    SetValue(m_value + stride * static_cast<float>(direction.x));
    AnnounceUse();
    return true;
}

void Slider::OnUpdate() {
    Control::OnUpdate();
    // The limits and the suffix are public and can change without a call to ShowValue.
    Refresh();
}

void Slider::DragTo(const PointerEvent& event) {
    if (event.button != MouseButton::Left || !IsUsable()) return;
    const Rect rect = track->LocalRect();
    SetValue(Lerp(min, max, InverseLerp(rect.min.x, rect.max.x, track->FromScreen(event.position).x)));
}

void Slider::Refresh() {
    const float share = InverseLerp(min, max, m_value);
    if (fill) fill->anchorMax.x = share;
    if (handle) handle->anchorMin.x = handle->anchorMax.x = share;
    if (label) label->SetText(fmt::format("{:.{}f}{}", m_value, wholeNumbers ? 0 : 2, suffix));
}

} // namespace pimlet
