// Lines a widget's children up in a row or a column.
#pragma once

#include "engine/canvas/layout/layout.h"

namespace pimlet {

class StackLayout : public Layout {
public:
    enum class Direction { Row, Column };

    // A row centres its children in its height. A column starts at the top and stretches them to its width.
    static StackLayout& AddRow(SceneObject& object, float spacing = 0, Insets padding = {});
    static StackLayout& AddColumn(SceneObject& object, float spacing = 0, Insets padding = {});

    void Describe(Fields& fields) override;
    SizeHint Measure(Axis2D axis, Children children) const override;
    void Arrange(Axis2D axis, float length, Children children) const override;

    Direction direction = Direction::Row;
    float spacing = 0;
    // Every child without a fixed size is flexible on that axis.
    bool expandWidth = false;
    bool expandHeight = false;
    // A row whose children do not fit side by side at their preferred widths goes down as a column, which stretches
    // them to its width.
    bool wrap = false;

private:
    bool IsColumn() const { return direction == Direction::Column || m_wrapped; }
    bool RunsAlong(Axis2D axis) const { return !IsColumn() == (axis == AXIS_X); }
    SizeHint HintOf(const Widget& child, Axis2D axis) const;

    // Widths are settled before heights are asked for, so the heights know which way the row went.
    mutable bool m_wrapped = false;
};

} // namespace pimlet
