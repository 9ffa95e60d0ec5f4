// The rectangle of an object on a canvas: where it is anchored, and what it asks of a layout.
// Every object under a canvas gets one. Its turn about z and its scale are the object's own.
#pragma once

#include <array>
#include <optional>

#include "engine/canvas/layout/size_hint.h"
#include "engine/canvas/placement.h"
#include "engine/canvas/text/text_style.h"
#include "engine/scene/component.h"

namespace pimlet {

class Canvas;
class CanvasGroup;
class Image;
class Label;
class Layout;

class Widget : public Component {
public:
    static constexpr float UNSET = -1;

    // A new child that fills its parent.
    static Widget& Create(SceneObject& parent, std::string name);
    static Widget& Of(SceneObject& object) { return object.GetOrAdd<Widget>(); }

    void Describe(Fields& fields) override;

    // Puts the anchors and the pivot on one of the parent's nine points.
    Widget& Place(Align anchor, Vec2 offset, Vec2 newSize);
    Widget& Stretch(Insets margin = {}, Vec2 newAnchorMin = {0, 0}, Vec2 newAnchorMax = {1, 1});

    // The size that anchors, fitting and the parent's layout come to.
    Vec2 Size() const;
    // In its own space, whose origin is the pivot.
    Rect LocalRect() const;
    // In the space of any widget of the same canvas.
    Rect RectIn(const Widget& other) const;
    // For overlay canvases, in pixels.
    Rect ScreenRect() const;
    Vec2 FromScreen(Vec2 point) const;

    // Layout runs by itself late in every frame. This is for when sizes are needed before that.
    void LayOutNow();
    // What it asked for in the last layout.
    SizeHint Hint(Axis2D axis) const { return m_hints[axis]; }

    bool HasFixedSize(Axis2D axis) const { return size[axis] > 0 && anchorMin[axis] == anchorMax[axis] && !Fits(axis); }

    // None for the root of a canvas.
    Widget* Parent() const;
    // Whether it has a canvas of its own that is switched on, or one in the world or at the top, which has no canvas
    // above it to belong to.
    bool IsCanvasRoot() const;

    // Shares of the parent's rectangle. Anchors that lie apart make the widget stretch with its parent.
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    // Of the pivot, from the anchors, or from the place that the parent's layout gives it.
    Vec2 position;
    // Added to the distance between the anchors. In a layout, a size on anchors that lie together is a fixed size.
    Vec2 size;

    // These take the place of what the content asks for, on each axis that is not UNSET.
    Vec2 minSize{UNSET};
    Vec2 preferredSize{UNSET};
    Vec2 maxSize{UNSET};
    Vec2 flex;
    bool fitWidth = false;
    bool fitHeight = false;
    bool ignoreLayout = false;

    // Nothing of its label or its children shows outside it.
    bool clip = false;
    // A scale about its centre for hover and press feedback, which leaves the object's scale to tweens.
    float swell = 1;

private:
    friend class Layout;
    friend class WidgetTree;

    // The components beside it, looked up again whenever the object's set of components changes.
    struct Parts {
        Ref<Canvas> canvas;
        Ref<CanvasGroup> group;
        Ref<Image> image;
        Ref<Label> label;
        Ref<Layout> layout;
        Ref<Component> last;
        size_t count = 0;
    };
    // A stretch of the parent, from its left or its top.
    struct Slot {
        float start = 0, length = 0;
    };

    const Parts& GetParts() const;
    bool Fits(Axis2D axis) const { return axis == AXIS_X ? fitWidth : fitHeight; }
    Vec2 SizeWithin(Vec2 parentSize) const;
    Placement PlacementWithin(const Rect& parentRect, const Rect& ownRect) const;
    Placement PlacementOnCanvas() const;

    mutable Parts m_parts;
    std::array<SizeHint, 2> m_hints;
    std::array<std::optional<Slot>, 2> m_slots;
};

// A component that lives on a widget.
class CanvasPart : public Component {
public:
    Widget& GetWidget() const { return Widget::Of(Object()); }
};

} // namespace pimlet
