// Puts a widget's children in cells of one size, row by row.
#pragma once

#include "engine/canvas/layout/layout.h"

namespace pimlet {

class GridLayout : public Layout {
public:
    void Describe(Fields& fields) override;
    SizeHint Measure(Axis2D axis, Children children) const override;
    void Arrange(Axis2D axis, float length, Children children) const override;

    Vec2 cell{100, 100};
    Vec2 spacing;
    int columns = 0;          // 0 for as many as fit
    bool expandWidth = false; // the cells widen to fill the grid

private:
    IVec2 CellCounts(size_t childCount) const;
};

} // namespace pimlet
