/*
 * Works out how many cells go across and places the children in them, one axis at a time.
 */
#include "engine/canvas/layout/grid_layout.h"

#include "engine/content/fields.h"

namespace pimlet {
namespace {

// Three cells of 100 with gaps of 10 span 320, as no gap follows the last.
float Span(int count, float cell, float gap) {
    return count > 0 ? static_cast<float>(count) * (cell + gap) - gap : 0;
}

} // namespace

void GridLayout::Describe(Fields& fields) {
    Layout::Describe(fields);
    fields("cell", cell)("spacing", spacing)("columns", columns)("expandWidth", expandWidth);
}

IVec2 GridLayout::CellCounts(size_t childCount) const {
    const float room = GetWidget().Size().x - padding.Total().x;
    // One gap is added because the last cell has none, and the 0.01 keeps rounding from costing a
    // column that just fits.
    const int fitting = FloorToInt((room + spacing.x + 0.01f) / std::max(cell.x + spacing.x, 1.0f));
    const int across = columns > 0 ? columns : std::max(fitting, 1);
    return {across, (static_cast<int>(childCount) + across - 1) / across};
}

SizeHint GridLayout::Measure(Axis2D axis, Children children) const {
    // The number of rows can depend on the widget's present width, so that must be settled before
    // the height is measured.
    const int count = axis == AXIS_X ? std::max(columns, 1) : CellCounts(children.size()).y;
    const float length = Span(count, cell[axis], spacing[axis]) + padding.Total()[axis];
    return {length, length};
}

void GridLayout::Arrange(Axis2D axis, float length, Children children) const {
    const IVec2 counts = CellCounts(children.size());
    const bool expands = axis == AXIS_X && expandWidth;
    // A length of 350 without padding and with gaps of 10 gives three columns of 110.
    const float size =
        expands ? (length - padding.Total().x + spacing.x) / static_cast<float>(counts.x) - spacing.x : cell[axis];
    const float start = AlignedStart(axis, length, Span(counts[axis], size, spacing[axis]));
    for (int i = 0; i < std::ssize(children); ++i) {
        const int place = axis == AXIS_X ? i % counts.x : i / counts.x;
        Assign(*children[i], axis, start + static_cast<float>(place) * (size + spacing[axis]), size);
    }
}

} // namespace pimlet
