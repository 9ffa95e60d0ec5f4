/*
 * Flips a boolean at once on a left click or Submit, then lets the knob and the track's colour
 * catch up over the next updates. SetOn therefore needs no drawing of its own.
 */
#include "engine/canvas/controls/switch.h"

#include "engine/content/fields.h"

namespace pimlet {
namespace {

constexpr float TRAVEL_TIME = 0.14f;

} // namespace

Switch::Switch() {
    PointerClicked.Connect(this, [this](const PointerEvent& event) {
        if (event.button == MouseButton::Left && IsUsable()) Submit();
    });
}

void Switch::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("on", m_on)
        .Required("track", m_track)
        .Required("knob", m_knob)("offColor", m_offColor)("onColor", m_onColor);
}

void Switch::Submit() {
    m_on = !m_on;
    Changed(m_on);
    AnnounceUse();
}

void Switch::OnEnable() {
    // Jumps to the end, so the knob does not slide when the switch appears.
    ShowTravel(m_on ? 1 : 0);
}

void Switch::OnUpdate() {
    Control::OnUpdate();
    // A frame of 0.014 seconds moves the travel by 0.1.
    ShowTravel(MoveTowards(m_travel, m_on ? 1.0f : 0.0f, Clock::UnscaledDeltaTime() / TRAVEL_TIME));
}

void Switch::ShowTravel(float travel) {
    m_travel = travel;
    if (m_knob) m_knob->anchorMin.x = m_knob->anchorMax.x = SmoothStep(0, 1, travel);
    if (m_track) m_track->color = Lerp(m_offColor, m_onColor, travel);
}

} // namespace pimlet
