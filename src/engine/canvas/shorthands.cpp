/*
 * Registers the object keys that build canvas components from content nodes. The rect key writes
 * its values straight into the object's Widget. The others make sure of the widget first, add
 * their component to the same object and hand the node to ReadLater, which the builder takes from
 * there; row and column get their component from StackLayout's factories, the rest from AddPart.
 */
#include "engine/canvas/shorthands.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_fields.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/canvas/layout/grid_layout.h"
#include "engine/canvas/layout/stack_layout.h"
#include "engine/content/setup.h"

namespace pimlet {
namespace {

// ReadRect unpacks this into fitWidth and fitHeight; a missing key counts as None.
enum class Fit { None, Width, Height, Both };

// An axis with a size of its own sits at the anchor, clear of the margin. Any other stretches.
void ReadPlace(const Node& rect, Widget& widget) {
    // A width or height of its own overrides that half of size. Below, a negative value counts as
    // no size.
    const Vec2 both = rect["size"].Or(Vec2(Widget::UNSET));
    const Vec2 size{rect["width"].Or(both.x), rect["height"].Or(both.y)};
    const Align align = rect["anchor"].Or(Align::Center);
    // The vertical share is turned over because y grows upwards, as Insets::Shrink shows by adding
    // the bottom inset to the minimum.
    const Vec2 anchor{HorizontalShare(align), 1 - VerticalShare(align)};
    const Vec4 anchors = rect["anchors"].Or(Vec4(0, 0, 1, 1));

    widget.pivot = rect["pivot"].Or(anchor);
    widget.Stretch(rect["margin"].Or(Insets{}), {anchors[0], anchors[1]}, {anchors[2], anchors[3]});
    for (Axis2D axis : {AXIS_X, AXIS_Y}) {
        if (size[axis] < 0 && !(axis == AXIS_X ? widget.fitWidth : widget.fitHeight)) continue;
        // Both anchors collapse to one point between them: 0.2 and 0.6 with a centred anchor of
        // 0.5 meet at 0.4. This reads what Stretch has set, so Stretch has to run first.
        widget.anchorMin[axis] = widget.anchorMax[axis] =
            Lerp(widget.anchorMin[axis], widget.anchorMax[axis], anchor[axis]);
        // An axis that fits without a size of its own starts from 0.
        widget.size[axis] = std::max(size[axis], 0.0f);
        // A size wins over a template's wish to fit.
        if (size[axis] >= 0) (axis == AXIS_X ? widget.fitWidth : widget.fitHeight) = false;
    }
    // Added rather than assigned, to shift the widget from the position it has by now.
    widget.position += rect["at"].Or(Vec2{});
}

void ReadRect(ObjectBuilder& builder, const Node& rect) {
    rect.AllowOnly({"size", "width", "height", "fit", "anchor", "anchors", "pivot", "at", "margin", "min", "preferred",
                    "max", "flex", "ignoreLayout", "clip"});
    Widget& widget = Widget::Of(builder.Object());
    const Fit fit = rect["fit"].Or(Fit::None);
    // Set before ReadPlace, which reads both flags to choose the axes that do not stretch, and may
    // clear them.
    widget.fitWidth = fit == Fit::Width || fit == Fit::Both;
    widget.fitHeight = fit == Fit::Height || fit == Fit::Both;
    ReadPlace(rect, widget);
    // These four keep the widget's present value when their key is missing, whereas fit,
    // ignoreLayout and clip are switched off.
    widget.minSize = rect["min"].Or(widget.minSize);
    widget.preferredSize = rect["preferred"].Or(widget.preferredSize);
    widget.maxSize = rect["max"].Or(widget.maxSize);
    widget.flex = rect["flex"].Or(widget.flex);
    widget.ignoreLayout = rect["ignoreLayout"].Or(false);
    widget.clip = rect["clip"].Or(false);
}

// The widget comes first, where every walk over the canvas finds it soonest.
SceneObject& WidgetObject(ObjectBuilder& builder) {
    return Widget::Of(builder.Object()).Object();
}

// A value that is no map stands for the component's main field.
template <class T>
T& AddPart(ObjectBuilder& builder, const Node& value, std::string_view mainField = {}) {
    T& part = WidgetObject(builder).Add<T>();
    if (value.IsMap() || mainField.empty()) {
        builder.ReadLater(part, value);
    } else {
        // A label given as plain text is read as if it were a map with that text under "text". A
        // plain value for a part without a main field goes through unchanged.
        const Node entry = value.WithKey(mainField);
        builder.ReadLater(part, value.WithEntries({&entry, 1}));
    }
    return part;
}

} // namespace

void RegisterCanvasShorthands(Setup& setup) {
    setup.Shorthand("rect", &ReadRect);
    setup.Shorthand("canvas", [](ObjectBuilder& builder, const Node& value) { AddPart<Canvas>(builder, value); });
    setup.Shorthand("group", [](ObjectBuilder& builder, const Node& value) { AddPart<CanvasGroup>(builder, value); });
    setup.Shorthand("grid", [](ObjectBuilder& builder, const Node& value) { AddPart<GridLayout>(builder, value); });
    setup.Shorthand("label", [](ObjectBuilder& builder, const Node& value) { AddPart<Label>(builder, value, "text"); });
    setup.Shorthand("image",
                    [](ObjectBuilder& builder, const Node& value) { AddPart<Image>(builder, value, "color"); });
    // Differs from image in its main field, sprite instead of color, and in letting the pointer
    // through.
    setup.Shorthand("icon", [](ObjectBuilder& builder, const Node& value) {
        AddPart<Image>(builder, value, "sprite").blocksPointer = false;
    });
    setup.Shorthand("row", [](ObjectBuilder& builder, const Node& value) {
        // The factory sets its defaults before the node is handed over, so what the node says can
        // replace them.
        builder.ReadLater(StackLayout::AddRow(WidgetObject(builder)), value);
    });
    setup.Shorthand("column", [](ObjectBuilder& builder, const Node& value) {
        builder.ReadLater(StackLayout::AddColumn(WidgetObject(builder)), value);
    });
}

} // namespace pimlet
