// The two walks over a canvas's widgets: laying them out, and listing where each one ends up.
// Both are cheap enough to run in every frame, so nothing has to be marked as changed.
#pragma once

#include <vector>

#include "engine/canvas/widget.h"

namespace pimlet {

// A widget as it stands in this frame. The canvas's space is pixels for an overlay, and its units in the world.
struct PlacedWidget {
    Widget* widget;
    Image* image; // these two only when enabled
    Label* label;
    Rect rect;           // in its own space
    Placement placement; // from there to the canvas's space
    Rect outerClip;      // what its ancestors let show, in the canvas's space
    Rect clip;           // the same for its label and its children
    float alpha;
    bool blocksPointer;
};

class WidgetTree {
public:
    static void LayOut(Widget& root);

    // Appends the active widgets of a canvas, back to front.
    static void Flatten(Canvas& canvas, std::vector<PlacedWidget>& placed);
    static std::vector<PlacedWidget> FlattenOverlays();

private:
    struct Branch;

    static std::vector<Branch> Gather(Widget& root);
    static void Measure(const Branch& branch, Axis2D axis);
    static void Flatten(PlacedWidget own, std::vector<PlacedWidget>& placed);
    template <class Visit>
    static void ForEachChild(const Widget& widget, Visit visit);
};

} // namespace pimlet
