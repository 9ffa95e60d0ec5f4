// Picks a number by dragging a handle along a track.
#pragma once

#include "engine/canvas/controls/control.h"

namespace pimlet {

class Slider : public Control {
public:
    Slider();

    void Describe(Fields& fields) override;

    float Value() const { return m_value; }
    // SetValue fires Changed when the value differs; ShowValue never does.
    void SetValue(float value);
    void ShowValue(float value);

    bool TakeMove(IVec2 direction) override;

    float min = 0;
    float max = 1;
    bool wholeNumbers = false;
    float step = 0;     // of a key or gamepad move; 0 for a twentieth of the range
    std::string suffix; // after the number in the label

    // The fill and the handle are children of the track. All but the track are optional.
    Ref<Widget> track, fill, handle;
    Ref<Label> label;

    Signal<float> Changed;

private:
    void OnUpdate() override;
    void DragTo(const PointerEvent& event);
    void Refresh();

    float m_value = 0;
};

} // namespace pimlet
