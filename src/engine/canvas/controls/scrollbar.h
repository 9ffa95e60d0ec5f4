// Shows how much of something is in view and where, and lets the player drag that.
#pragma once

#include "engine/canvas/controls/control.h"

namespace pimlet {

class Scrollbar : public Control {
public:
    Scrollbar();

    void Describe(Fields& fields) override;

    // From 0, at the top or the left, to 1.
    float Value() const { return m_value; }
    // The share of the track that the handle stands for.
    float Coverage() const { return m_coverage; }
    // Without firing Changed.
    void Show(float value, float coverage);

    Ref<Widget> handle; // it slides inside its parent
    bool vertical = true;

    Signal<float> Changed;

private:
    float HandleShare() const;
    float ShareAt(Vec2 screenPoint) const;
    void Grab(const PointerEvent& event);
    void DragTo(const PointerEvent& event);

    float m_value = 0;
    float m_coverage = 1;
    float m_grip = 0;
};

} // namespace pimlet
