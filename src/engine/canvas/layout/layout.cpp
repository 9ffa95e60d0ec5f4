/*
 * Aligns a layout's content and stores a child's start and length along one axis.
 */
#include "engine/canvas/layout/layout.h"

#include "engine/canvas/canvas_fields.h"

namespace pimlet {

void Layout::Describe(Fields& fields) {
    fields("padding", padding)("align", align);
}

float Layout::AlignedStart(Axis2D axis, float length, float used) const {
    const float spare = length - padding.Total()[axis] - used;
    // Vertical starts count from the top padding, and a share of 0.5 splits the spare room evenly.
    return axis == AXIS_X ? padding.left + spare * HorizontalShare(align) : padding.top + spare * VerticalShare(align);
}

void Layout::Assign(Widget& child, Axis2D axis, float start, float length) {
    child.m_slots[axis] = {start, length};
}

} // namespace pimlet
