// Lets a widget hear the mouse and fingers. Connect to the signals that matter: a press, a drag or the wheel goes to
// the nearest widget, from the one that was hit upwards, that listens for it. Entering and leaving go to them all.
#pragma once

#include "engine/canvas/widget.h"
#include "engine/input/elements.h"

namespace pimlet {

struct PointerEvent {
    static constexpr int MOUSE = -1;

    int pointer = MOUSE; // or a finger's id
    MouseButton button = MouseButton::Left;
    Vec2 position; // in pixels from the bottom left
    Vec2 delta;
    Vec2 pressPosition;
    float wheel = 0;
};

class PointerTarget : public CanvasPart {
public:
    using PointerSignal = Signal<const PointerEvent&>;

    PointerSignal PointerEntered, PointerExited;
    // A click is a press and a release on the same widget, with no drag of another in between.
    PointerSignal PointerDown, PointerUp, PointerClicked;
    PointerSignal DragBegan, Dragged, DragEnded;
    PointerSignal Scrolled;
};

} // namespace pimlet
