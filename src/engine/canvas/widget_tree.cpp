/*
 * Lays out a tree of widgets and flattens it into a list for its canvas. LayOut gathers the tree,
 * then settles the whole x axis before y, because a label's height depends on its width. On each
 * axis, hints travel from the leaves to the root and sizes travel back down. Flatten reads the
 * hints and slots that this leaves in the widgets, so it has to run after a layout to show current
 * sizes.
 */
#include "engine/canvas/widget_tree.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/canvas/layout/layout.h"

namespace pimlet {
namespace {

constexpr Rect EVERYWHERE{Vec2(-1e9f), Vec2(1e9f)};

template <class T>
T* IfEnabled(const Ref<T>& part) {
    T* component = part.Get();
    return component && component->IsEnabled() ? component : nullptr;
}

SizeHint HintOf(const Label& label, Axis2D axis, float width) {
    if (axis == AXIS_X) return {0, label.PreferredSize().x};
    const float height = label.PreferredSize(width).y;
    // A label that can shrink or end in an ellipsis accepts any height, so its minimum is 0.
    const bool givesWay = label.style.minSize > 0 || label.style.overflow == TextOverflow::Ellipsis;
    return {givesWay ? 0 : height, height};
}

} // namespace

// A widget of the tree being laid out. Parents come before their children.
struct WidgetTree::Branch {
    Widget* widget;
    // An index into the list of branches, which stays good when the list grows. The root's is 0,
    // its own, and goes unused.
    size_t parent;
    const Layout* layout = nullptr;
    std::vector<Widget*> arranged;
    Vec2 size;
};

// Skips inactive children and those that are canvas roots, as these start a tree of their own. A
// child object without a widget gets one here.
template <class Visit>
void WidgetTree::ForEachChild(const Widget& widget, Visit visit) {
    for (SceneObject* child : widget.Object().Children()) {
        if (!child->IsActiveSelf()) continue;
        Widget& childWidget = Widget::Of(*child);
        if (!childWidget.IsCanvasRoot()) visit(childWidget);
    }
}

std::vector<WidgetTree::Branch> WidgetTree::Gather(Widget& root) {
    std::vector<Branch> branches{{&root, 0}};
    // The list grows while it is walked, which puts parents before children. Elements are indexed
    // afresh each time, because push_back may move them.
    for (size_t i = 0; i < branches.size(); ++i) {
        const Layout* layout = branches[i].layout = IfEnabled(branches[i].widget->GetParts().layout);
        ForEachChild(*branches[i].widget, [&](Widget& child) {
            // Drops the slot of the last layout, so a child that has left a layout returns to its
            // anchors. The root's own slots stay, since its parent is not laid out here.
            child.m_slots = {};
            if (layout && !child.ignoreLayout) branches[i].arranged.push_back(&child);
            branches.push_back({&child, i});
        });
    }
    return branches;
}

// Later steps override earlier ones: the content's wish, then preferredSize, maxSize and minSize.
// The minimum wins a conflict: with a minSize of 50 and a maxSize of 30, both values of the hint
// end at 50.
void WidgetTree::Measure(const Branch& branch, Axis2D axis) {
    Widget& widget = *branch.widget;
    SizeHint hint;
    if (widget.HasFixedSize(axis)) {
        hint = {widget.size[axis], widget.size[axis]};
    } else if (branch.layout) {
        hint = branch.layout->Measure(axis, branch.arranged);
    } else if (const Label* label = IfEnabled(widget.GetParts().label)) {
        // The width counts only on the y axis, and by then the x pass has settled it.
        hint = HintOf(*label, axis, branch.size.x);
    }
    if (widget.preferredSize[axis] >= 0) {
        hint = {std::min(hint.min, widget.preferredSize[axis]), widget.preferredSize[axis]};
    }
    if (widget.maxSize[axis] >= 0) {
        hint = {std::min(hint.min, widget.maxSize[axis]), std::min(hint.preferred, widget.maxSize[axis])};
    }
    if (widget.minSize[axis] >= 0) hint.min = widget.minSize[axis];
    widget.m_hints[axis] = {hint.min, std::max(hint.min, hint.preferred), widget.flex[axis]};
}

void WidgetTree::LayOut(Widget& root) {
    std::vector<Branch> branches = Gather(root);
    for (Axis2D axis : {AXIS_X, AXIS_Y}) {
        // Backwards through the list, so that children have their new hints before a layout above
        // them measures.
        for (auto branch = branches.rbegin(); branch != branches.rend(); ++branch) Measure(*branch, axis);
        for (Branch& branch : branches) {
            // Forwards, so that the parent's size and the slots from its layout are there before
            // the child's size is taken. During the x pass the y part is provisional, and the y
            // pass computes it again.
            branch.size =
                branch.widget == &root ? root.Size() : branch.widget->SizeWithin(branches[branch.parent].size);
            if (branch.layout) branch.layout->Arrange(axis, branch.size[axis], branch.arranged);
        }
    }
}

void WidgetTree::Flatten(Canvas& canvas, std::vector<PlacedWidget>& placed) {
    Widget& root = canvas.GetWidget();
    Flatten({.widget = &root,
             .rect = root.LocalRect(),
             .placement = root.PlacementOnCanvas(),
             .outerClip = EVERYWHERE,
             .alpha = 1,
             .blocksPointer = true},
            placed);
}

std::vector<PlacedWidget> WidgetTree::FlattenOverlays() {
    std::vector<PlacedWidget> placed;
    for (Canvas* canvas : Canvas::All(Canvas::Space::Overlay)) Flatten(*canvas, placed);
    return placed;
}

// `own` comes with its place and with what it inherits.
void WidgetTree::Flatten(PlacedWidget own, std::vector<PlacedWidget>& placed) {
    const Widget::Parts& parts = own.widget->GetParts();
    own.image = IfEnabled(parts.image);
    own.label = IfEnabled(parts.label);
    // The widget's own clip narrows the one it inherits and is handed to its children as their
    // outerClip, so nested clips only ever shrink.
    own.clip = own.widget->clip ? own.outerClip.Intersection(own.placement.Apply(own.rect)) : own.outerClip;
    if (const CanvasGroup* group = IfEnabled(parts.group)) {
        // Nested groups multiply, so 0.5 within 0.5 shows at 0.25. Once a group lets the pointer
        // through, nothing below it can block it again.
        own.alpha *= Clamp01(group->alpha);
        own.blocksPointer &= group->blocksPointer;
    }
    placed.push_back(own);

    ForEachChild(*own.widget, [&](Widget& child) {
        // Uses the parent's size at hand, where Size() would climb to the root again for every
        // widget.
        const Vec2 size = child.SizeWithin(own.rect.Size());
        const Rect rect{-child.pivot * size, (1.0f - child.pivot) * size};
        Flatten({.widget = &child,
                 .rect = rect,
                 .placement = own.placement * child.PlacementWithin(own.rect, rect),
                 .outerClip = own.clip,
                 .alpha = own.alpha,
                 .blocksPointer = own.blocksPointer},
                placed);
    });
}

} // namespace pimlet
