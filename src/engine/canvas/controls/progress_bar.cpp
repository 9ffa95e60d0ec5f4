/*
 * Stretches a fill widget by its right anchor to the value's share of the range, in each late
 * update.
 */
#include "engine/canvas/controls/progress_bar.h"

#include "engine/canvas/label.h"
#include "engine/content/fields.h"

namespace pimlet {

void ProgressBar::Describe(Fields& fields) {
    fields("value", m_value)("min", min)("max", max)("speed", speed)("suffix", suffix);
    fields.Required("fill", m_fill)("label", m_label);
}

void ProgressBar::SetValue(float value) {
    m_value = value;
    // Drops a running count, which would otherwise pull the value away again.
    m_target.reset();
}

void ProgressBar::OnLateUpdate() {
    // For a range of 0 to 200 and a speed of 0.6 this is 120 a second.
    if (m_target) m_value = MoveTowards(m_value, *m_target, speed * (max - min) * Clock::UnscaledDeltaTime());
    m_fill->anchorMax.x = InverseLerp(min, max, m_value);
    if (m_label) m_label->SetText(fmt::format("{}{}", RoundToInt(m_value), suffix));
}

} // namespace pimlet
