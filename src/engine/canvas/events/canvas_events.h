// Hands the player's input to the overlay canvases: pointers to what they hit, and keys and the gamepad to the
// selected control. A captured mouse points at nothing.
#pragma once

#include "engine/base/math.h"
#include "engine/base/signal.h"

namespace pimlet {

class Control;
class Widget;

class CanvasEvents {
public:
    // The topmost widget that blocks the pointer at a point of the screen, in pixels.
    static Widget* HitTest(Vec2 point);
    static bool IsPointerOverCanvas();

    // Presses and releases whatever is at the point. False when nothing there takes a press.
    static bool Click(Vec2 point);

    // The selected control wears a ring, and takes "UISubmit" and the moves of "UIHorizontal" and "UIVertical".
    // A pointer selects only input fields, and clears the selection when it presses anything else.
    static Control* Selected();
    static void Select(Control* control);
    static Signal<>& SelectionChanged();

    // A move was asked for with nothing selected: the moment to select where to start.
    static Signal<>& SelectionWanted();

    // Any enabled control was clicked or changed by the player, or came under the pointer or the selection.
    static Signal<Control&>& ControlUsed();
    static Signal<Control&>& ControlHighlighted();

    // Whether an input field takes typing, or did until this frame: the key that ended it is not for anyone else.
    static bool IsTyping();

    // For the frame loop.
    static void Process();
};

} // namespace pimlet
