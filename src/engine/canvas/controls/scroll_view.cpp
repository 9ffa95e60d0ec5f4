/*
 * Moves a content widget within its parent along one axis, measured as an offset from 0 at the top
 * or left end to Overflow. Wheel, paging and Reveal set a goal that Glide approaches in the late
 * updates, while a drag moves the content at once and leaves a velocity that dies away. StopMoving
 * clears both before a new movement starts, so they do not compete. The scrollbar is told the
 * result last.
 */
#include "engine/canvas/controls/scroll_view.h"

#include "engine/canvas/controls/scrollbar.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/content/fields.h"
#include "engine/scene/tween.h"

namespace pimlet {
namespace {

constexpr float GLIDE_RATE = 18;     // towards a goal, per second
constexpr float FRICTION = 4;        // after a drag, per second
constexpr float DRAG_SMOOTHING = 12; // of the speed that a drag leaves behind, per second
constexpr float REVEAL_MARGIN = 24;

float Decay(float rate) {
    return std::exp(-rate * Clock::UnscaledDeltaTime());
}

} // namespace

ScrollView::ScrollView() {
    Scrolled.Connect(this, [this](const PointerEvent& event) {
        // Counts from the goal still ahead, so quick turns of the wheel add up. It is read before
        // StopMoving clears it.
        const float goal = m_goal.value_or(Offset()) - event.wheel * wheelStep;
        StopMoving();
        m_goal = std::clamp(goal, 0.0f, Overflow());
    });
    DragBegan.Connect(this, [this](const PointerEvent&) {
        StopMoving();
        m_dragging = true;
    });
    Dragged.Connect(this, &ScrollView::Drag);
    DragEnded.Connect(this, [this](const PointerEvent&) { m_dragging = false; });
}

void ScrollView::Describe(Fields& fields) {
    fields.Required("content", content)("scrollbar", scrollbar)("vertical", vertical)("wheelStep", wheelStep);
    fields("fitContent", fitContent);
}

void ScrollView::OnStart() {
    CanvasEvents::SelectionChanged().Connect(this, [this] {
        const Control* selected = CanvasEvents::Selected();
        // Content scrolls to a control that is selected out of sight, as by keyboard or gamepad.
        if (selected && selected->Object().IsInside(content->Object())) Reveal(selected->GetWidget());
    });
    if (!scrollbar) return;
    scrollbar->Changed.Connect(this, [this](float value) {
        StopMoving();
        SetOffset(value * Overflow());
    });
}

void ScrollView::OnDisable() {
    m_dragging = false;
    StopMoving();
}

float ScrollView::Overflow() const {
    return std::max(content->Size()[Axis()] - Viewport().Size()[Axis()], 0.0f);
}

float ScrollView::Offset() const {
    const float anchor = Lerp(content->anchorMin[Axis()], content->anchorMax[Axis()], content->pivot[Axis()]);
    const Rect own = content->LocalRect();
    // Where the content's pivot lies in the viewport. In a viewport 300 high, with anchor and
    // pivot at the top and a position of 150, it is 450; own.max.y is 0, so the offset is 450 -
    // 300 = 150.
    const float pivot = Viewport().Size()[Axis()] * anchor + content->position[Axis()];
    return vertical ? pivot + own.max.y - Viewport().Size().y : -(pivot + own.min.x);
}

void ScrollView::SetOffset(float offset) {
    // Content that fits stays where its anchor puts it, which may be the far end.
    if (Overflow() <= 0) {
        content->position[Axis()] = 0;
    } else {
        // Moves by the difference, so anchor and pivot need no handling here. A larger offset
        // moves the content up, or to the left.
        content->position[Axis()] += (std::clamp(offset, 0.0f, Overflow()) - Offset()) * (vertical ? 1.0f : -1.0f);
    }
}

float ScrollView::NormalizedPosition() const {
    if (Overflow() <= 0) return 0;
    const float share = Clamp01(Offset() / Overflow());
    return vertical ? 1 - share : share;
}

void ScrollView::SetNormalizedPosition(float position) {
    m_goal.reset();
    SetOffset((vertical ? 1 - position : position) * Overflow());
}

void ScrollView::StopMoving() {
    m_velocity = 0;
    m_goal.reset();
    Tween::KillAll(this);
}

void ScrollView::Reveal(const Widget& widget) {
    // The rectangles below must come from the present layout, not from one before the last change.
    content->LayOutNow();
    const Rect whole = content->LocalRect(), part = widget.RectIn(*content);
    const float start = (vertical ? whole.max.y - part.max.y : part.min.x - whole.min.x) - REVEAL_MARGIN;
    const float end = start + part.Size()[Axis()] + 2 * REVEAL_MARGIN;
    StopMoving();
    // In a viewport of 300 at offset 0, a widget from 400 to 450 gives start 376 and end 474, so
    // the goal is 174. A widget too large to fit shows its beginning, since start has the last
    // word.
    m_goal = std::clamp(std::min(std::max(Offset(), end - Viewport().Size()[Axis()]), start), 0.0f, Overflow());
}

void ScrollView::GlideByPages(int pages) {
    // A viewport of 300 gives pages of 252; a tiny one still moves by the margin.
    const float page = std::max(Viewport().Size()[Axis()] - 2 * REVEAL_MARGIN, REVEAL_MARGIN);
    const float goal = m_goal.value_or(Offset()) + static_cast<float>(pages) * page;
    StopMoving();
    m_goal = std::clamp(goal, 0.0f, Overflow());
}

void ScrollView::Drag(const PointerEvent& event) {
    // Both points are converted, so the step is in the viewport's own units.
    const Vec2 moved = Viewport().FromScreen(event.position) - Viewport().FromScreen(event.position - event.delta);
    const float step = vertical ? moved.y : -moved.x;
    SetOffset(Offset() + step);
    // Together with the decay in Glide this settles near the speed of the drag. Holding still for
    // 0.2 s before letting go leaves about 9% of it.
    m_velocity += step * DRAG_SMOOTHING;
}

void ScrollView::Glide() {
    if (m_dragging) {
        m_velocity *= Decay(DRAG_SMOOTHING);
    } else if (m_goal) {
        // The distance left shrinks by the same share per second at any frame rate; at 60 frames a
        // second about 74% remains after each. The goal is capped in case the content has shrunk
        // since.
        const float remaining = (Offset() - std::min(*m_goal, Overflow())) * Decay(GLIDE_RATE);
        const bool arrived = std::abs(remaining) < 0.5f;
        SetOffset(*m_goal + (arrived ? 0 : remaining));
        if (arrived) m_goal.reset();
    } else {
        // At rest too, in case the content has shrunk.
        SetOffset(Offset() + m_velocity * Clock::UnscaledDeltaTime());
        // Below one unit a second it stops, as decay alone never reaches zero.
        m_velocity = std::abs(m_velocity) < 1 ? 0 : m_velocity * Decay(FRICTION);
    }
}

void ScrollView::OnLateUpdate() {
    // The next layout uses it: how tall the content is depends on a width that this view's own layout gives.
    if (fitContent) GetWidget().preferredSize[Axis()] = content->Hint(Axis()).preferred;
    Glide();
    if (!scrollbar) return;
    const float overflow = Overflow();
    scrollbar->Object().SetActive(overflow > 0.5f);
    // Content of 1000 in a viewport of 300 overflows by 700, so the handle's share is 0.3.
    if (overflow > 0) scrollbar->Show(Offset() / overflow, 1 - overflow / content->Size()[Axis()]);
}

} // namespace pimlet
