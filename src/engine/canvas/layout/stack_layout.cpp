/*
 * Measures and places a widget's children one axis at a time. Arranging the width decides whether
 * a wrapping row goes down as a column and keeps the answer in m_wrapped, which HintOf and
 * RunsAlong read afterwards, so the width has to be arranged before the height is measured or
 * arranged. On the axis that the stack runs along, ShareOut divides the length; on the other, each
 * child is sized by itself.
 */
#include "engine/canvas/layout/stack_layout.h"

#include <numeric>

#include "engine/content/fields.h"

namespace pimlet {

StackLayout& StackLayout::AddRow(SceneObject& object, float spacing, Insets padding) {
    StackLayout& row = object.Add<StackLayout>();
    row.spacing = spacing;
    row.padding = padding;
    row.align = Align::Left;
    return row;
}

StackLayout& StackLayout::AddColumn(SceneObject& object, float spacing, Insets padding) {
    StackLayout& column = AddRow(object, spacing, padding);
    column.direction = Direction::Column;
    column.align = Align::TopLeft;
    column.expandWidth = true;
    return column;
}

void StackLayout::Describe(Fields& fields) {
    Layout::Describe(fields);
    fields("direction", direction)("spacing", spacing)("expandWidth", expandWidth)("expandHeight", expandHeight);
    fields("wrap", wrap);
}

SizeHint StackLayout::HintOf(const Widget& child, Axis2D axis) const {
    SizeHint hint = child.Hint(axis);
    // Gone down as a column, a row stretches its children to its width as a column does.
    const bool expands = axis == AXIS_X ? expandWidth || m_wrapped : expandHeight;
    // A child's own larger flex is kept: 3 stays 3, while 0 becomes 1.
    if (expands && !child.HasFixedSize(axis)) hint.flex = std::max(hint.flex, 1.0f);
    return hint;
}

SizeHint StackLayout::Measure(Axis2D axis, Children children) const {
    SizeHint total;
    for (const Widget* child : children) {
        const SizeHint hint = child->Hint(axis);
        const float gap = child == children.front() ? 0 : spacing;
        const SizeHint along{total.min + gap + hint.min, total.preferred + gap + hint.preferred};
        const SizeHint across{std::max(total.min, hint.min), std::max(total.preferred, hint.preferred)};
        // Across its width a wrapping row asks for room side by side, and makes do with that of its widest child.
        if (wrap && direction == Direction::Row && axis == AXIS_X) {
            // Children with minimums 40 and 60 and preferred widths 80 and 100, spaced by 10, ask
            // for at least 60 and prefer 190.
            total = {across.min, along.preferred};
        } else {
            total = RunsAlong(axis) ? along : across;
        }
    }
    return {total.min + padding.Total()[axis], total.preferred + padding.Total()[axis]};
}

void StackLayout::Arrange(Axis2D axis, float length, Children children) const {
    // Cleared on each width pass, or a row that has room again would stay a column.
    if (axis == AXIS_X) m_wrapped = false;
    // Has to come before the gaps are counted, as size() - 1 is unsigned and would wrap round at
    // zero.
    if (children.empty()) return;
    const float room = length - padding.Total()[axis];
    if (wrap && direction == Direction::Row && axis == AXIS_X) {
        float wanted = spacing * static_cast<float>(children.size() - 1);
        for (const Widget* child : children) wanted += child->Hint(axis).preferred;
        m_wrapped = wanted > room;
    }
    std::vector<SizeHint> hints;
    hints.reserve(children.size());
    for (const Widget* child : children) hints.push_back(HintOf(*child, axis));

    if (!RunsAlong(axis)) {
        for (size_t i = 0; i < children.size(); ++i) {
            // In a room of 200, a child with minimum 50 and preferred 120 gets 120, or 200 if it
            // is flexible. In a room of 30 it gets 50 and spills over. The maximum is applied
            // last, so it wins over the minimum.
            float size = std::max(hints[i].min, hints[i].flex > 0 ? room : std::min(room, hints[i].preferred));
            if (children[i]->maxSize[axis] >= 0) size = std::min(size, children[i]->maxSize[axis]);
            Assign(*children[i], axis, AlignedStart(axis, length, size), size);
        }
        return;
    }

    const float gaps = spacing * static_cast<float>(children.size() - 1);
    const std::vector<float> sizes = ShareOut(hints, room - gaps);
    // The sum starts from the gaps, so the whole run is aligned, spacing included.
    float start = AlignedStart(axis, length, std::accumulate(sizes.begin(), sizes.end(), gaps));
    for (size_t i = 0; i < children.size(); ++i) {
        Assign(*children[i], axis, start, sizes[i]);
        start += sizes[i] + spacing;
    }
}

} // namespace pimlet
