// What can be reached on the overlay canvases as they stand: by pointing, or by moving the selection.
#pragma once

#include "engine/canvas/widget_tree.h"

namespace pimlet {

class Control;

class Reach {
public:
    Widget* At(Vec2 point) const;

    // Whether something that is no part of the control, such as a modal window, lies over it.
    bool IsCovered(const Control& control) const;
    Control* Neighbour(const Control& from, IVec2 direction) const;

private:
    Control* Nearest(const Control& from, IVec2 direction) const;

    std::vector<PlacedWidget> m_placed = WidgetTree::FlattenOverlays();
};

} // namespace pimlet
