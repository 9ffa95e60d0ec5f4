// Turns something on or off.
#pragma once

#include "engine/canvas/controls/control.h"

namespace pimlet {

class Switch : public Control {
public:
    Switch();

    void Describe(Fields& fields) override;

    bool IsOn() const { return m_on; }
    // Without firing Changed.
    void SetOn(bool on) { m_on = on; }

    void Submit() override;

    Signal<bool> Changed;

private:
    void OnEnable() override;
    void OnUpdate() override;
    // Stores the travel and applies it, eased for the knob but linear for the colour.
    void ShowTravel(float travel);

    // Flips at once; m_travel follows it.
    bool m_on = false;
    // From 0 at off to 1 at on, before easing.
    float m_travel = 0;
    Ref<Graphic> m_track;
    Ref<Widget> m_knob;
    Color m_offColor, m_onColor;
};

} // namespace pimlet
