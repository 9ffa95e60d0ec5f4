// Shows a number within a range as a bar, and counts towards a new one.
#pragma once

#include "engine/canvas/widget.h"

namespace pimlet {

class ProgressBar : public CanvasPart {
public:
    void Describe(Fields& fields) override;

    float Value() const { return m_value; }
    void SetValue(float value);
    void AnimateTo(float value) { m_target = value; }

    float min = 0;
    float max = 1;
    float speed = 0.6f; // ranges a second
    std::string suffix; // after the whole number in the label

private:
    void OnLateUpdate() override;

    float m_value = 0;
    std::optional<float> m_target;
    Ref<Widget> m_fill;
    Ref<Label> m_label;
};

} // namespace pimlet
