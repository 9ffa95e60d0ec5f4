// The base of the components that size and place a widget's children. Widths are settled before heights are asked
// for, so a wrapped text is as high as its width makes it.
#pragma once

#include <span>

#include "engine/canvas/widget.h"

namespace pimlet {

class Layout : public CanvasPart {
public:
    using Children = std::span<Widget* const>;

    void Describe(Fields& fields) override;

    // The children are those that are active and do not ignore layout. Their own hints are up to date.
    virtual SizeHint Measure(Axis2D axis, Children children) const = 0;
    virtual void Arrange(Axis2D axis, float length, Children children) const = 0;

    Insets padding;
    Align align = Align::TopLeft;

protected:
    // Where a run of that length starts, from the left or the top, to sit as `align` says.
    float AlignedStart(Axis2D axis, float length, float used) const;
    static void Assign(Widget& child, Axis2D axis, float start, float length);
};

} // namespace pimlet
