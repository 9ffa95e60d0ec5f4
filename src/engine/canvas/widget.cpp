/*
 * Works out a widget's size and place from its anchors, its hints and the slot that a parent's
 * layout gave it. Size climbs to the canvas root and resolves downwards through SizeWithin, and
 * PlacementOnCanvas chains PlacementWithin along the same path. Nothing of this is cached, so a
 * changed field shows at once, but hints and slots are only as fresh as the last run of
 * WidgetTree::LayOut.
 */
#include "engine/canvas/widget.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_fields.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/widget_tree.h"

namespace pimlet {

Widget& Widget::Create(SceneObject& parent, std::string name) {
    return parent.CreateChild(std::move(name)).Add<Widget>();
}

void Widget::Describe(Fields& fields) {
    fields("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("position", position)("size", size);
    fields("minSize", minSize)("preferredSize", preferredSize)("maxSize", maxSize)("flex", flex);
    fields("fitWidth", fitWidth)("fitHeight", fitHeight)("ignoreLayout", ignoreLayout)("clip", clip);
}

Widget& Widget::Place(Align anchor, Vec2 offset, Vec2 newSize) {
    // VerticalShare counts down from the top and anchors count up, hence the 1 minus: BottomRight
    // gives {1, 0}.
    anchorMin = anchorMax = pivot = {HorizontalShare(anchor), 1 - VerticalShare(anchor)};
    position = offset;
    size = newSize;
    return *this;
}

Widget& Widget::Stretch(Insets margin, Vec2 newAnchorMin, Vec2 newAnchorMax) {
    anchorMin = newAnchorMin;
    anchorMax = newAnchorMax;
    // The position depends on the pivot, so set the pivot before calling this. With margins of 10
    // left and 30 right and a pivot of 0.5, the width is -40 and x is 10 - 20 = -10; in a parent
    // 200 wide it then covers 10 to 170.
    size = -margin.Total();
    position = Vec2(margin.left, margin.bottom) + size * pivot;
    return *this;
}

const Widget::Parts& Widget::GetParts() const {
    const SceneObject& object = Object();
    const auto& components = object.Components();
    // The count alone would miss one component removed and another added, so the last one is
    // compared too.
    if (m_parts.count != components.size() || m_parts.last.Get() != components.back()) {
        m_parts = {object.Get<Canvas>(), object.Get<CanvasGroup>(), object.Get<Image>(), object.Get<Label>(),
                   object.Get<Layout>(), components.back(),         components.size()};
    }
    return m_parts;
}

// Of adds a widget to a parent that has none, so the climb ends only at a canvas root or at an
// object without a parent.
Widget* Widget::Parent() const {
    SceneObject* parent = Object().Parent();
    return parent && !IsCanvasRoot() ? &Of(*parent) : nullptr;
}

// A canvas that is switched off within another leaves its widget to the one above, as if it had none. One in the
// world, or at the top, has no canvas above it, and stays a root.
bool Widget::IsCanvasRoot() const {
    const Canvas* canvas = GetParts().canvas.Get();
    if (!canvas || canvas->IsEnabled()) return canvas != nullptr;
    const SceneObject* parent = Object().Parent();
    return !parent || !parent->Get<Widget>();
}

// The root of an overlay canvas takes the overlay's size, whatever its own fields say.
Vec2 Widget::Size() const {
    if (const Widget* parent = Parent()) return SizeWithin(parent->Size());
    const Canvas* canvas = GetParts().canvas.Get();
    return canvas && canvas->space == Canvas::Space::Overlay ? Canvas::OverlaySize() : SizeWithin({});
}

Vec2 Widget::SizeWithin(Vec2 parentSize) const {
    Vec2 result = parentSize * (anchorMax - anchorMin) + size;
    for (Axis2D axis : {AXIS_X, AXIS_Y}) {
        // A slot beats fitting, and fitting beats the anchors. The preferred hint needs no cap
        // here, since WidgetTree::Measure has already applied maxSize to it.
        if (m_slots[axis]) {
            result[axis] = m_slots[axis]->length;
        } else if (Fits(axis)) {
            result[axis] = m_hints[axis].preferred;
        } else if (maxSize[axis] >= 0) {
            result[axis] = std::min(result[axis], maxSize[axis]);
        }
    }
    // Margins wider than the parent would otherwise give a negative size.
    return glm::max(result, 0.0f);
}

Rect Widget::LocalRect() const {
    const Vec2 extent = Size();
    return {-pivot * extent, (1.0f - pivot) * extent};
}

Placement Widget::PlacementWithin(const Rect& parentRect, const Rect& ownRect) const {
    Vec2 origin = parentRect.min + parentRect.Size() * glm::mix(anchorMin, anchorMax, pivot);
    // A slot replaces the anchors on its axis: it puts the widget's left edge at the slot's start,
    // or its top edge, as vertical slots count downwards. The position is still added, as an
    // offset from there.
    if (m_slots[AXIS_X]) origin.x = parentRect.min.x + m_slots[AXIS_X]->start - ownRect.min.x;
    if (m_slots[AXIS_Y]) origin.y = parentRect.max.y - m_slots[AXIS_Y]->start - ownRect.max.y;

    const Vec3 scale = Object().LocalScale();
    const Quat turn = Object().LocalRotation();
    const Placement own{Vec2(turn * RIGHT) * scale.x, Vec2(turn * UP) * scale.y, origin + position};
    // The shift keeps the centre still. A widget from 0 to 100 with a swell of 1.1 moves by 50 *
    // -0.1 = -5, and so covers -5 to 105.
    return swell == 1 ? own : own * Placement{{swell, 0}, {0, swell}, ownRect.Center() * (1 - swell)};
}

Placement Widget::PlacementOnCanvas() const {
    if (const Widget* parent = Parent()) {
        return parent->PlacementOnCanvas() * PlacementWithin(parent->LocalRect(), LocalRect());
    }
    const Canvas* canvas = GetParts().canvas.Get();
    if (!canvas || canvas->space == Canvas::Space::World) return {.origin = position};
    const float scale = Canvas::OverlayScale();
    // Puts the root's bottom-left corner at the origin, wherever its pivot is.
    return {{scale, 0}, {0, scale}, -LocalRect().min * scale};
}

Rect Widget::RectIn(const Widget& other) const {
    const Placement from = PlacementOnCanvas(), to = other.PlacementOnCanvas();
    const Rect rect = LocalRect();
    // A half turn or a negative scale swaps the corners, so they are sorted again below.
    const Vec2 first = to.Undo(from.Apply(rect.min)), second = to.Undo(from.Apply(rect.max));
    return {glm::min(first, second), glm::max(first, second)};
}

Rect Widget::ScreenRect() const {
    return PlacementOnCanvas().Apply(LocalRect());
}

Vec2 Widget::FromScreen(Vec2 point) const {
    return PlacementOnCanvas().Undo(point);
}

// The climb stops at an object that is itself inactive, because ForEachChild skips those and a
// layout from further up would not get to this widget.
void Widget::LayOutNow() {
    // Its size may hang on a layout further up, so start from the highest ancestor that a layout would reach it from.
    Widget* root = this;
    while (root->Object().IsActiveSelf() && root->Parent()) root = root->Parent();
    WidgetTree::LayOut(*root);
}

} // namespace pimlet
