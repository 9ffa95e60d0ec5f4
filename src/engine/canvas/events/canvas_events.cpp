/*
 * Turns the state of the mouse, the fingers and the navigation actions into calls on pointer
 * routers and on the selected control. Process runs the three in turn with one shared Reach. The
 * routers, the selection and the repeat timer are kept between calls, because presses and held
 * directions span many frames.
 */
#include "engine/canvas/events/canvas_events.h"

#include <map>

#include "engine/base/process_wide.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/events/pointer_router.h"
#include "engine/canvas/events/reach.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"
#include "engine/platform/window.h"

namespace pimlet {
namespace {

namespace Action = InputConsts::Action;

constexpr float MOVE_DEAD_ZONE = 0.5f;
constexpr double FIRST_REPEAT = 0.4, NEXT_REPEATS = 0.1;

struct EventState {
    PointerRouter mouse{PointerEvent::MOUSE};
    // An entry lasts from a finger's first appearance to the end of its touch, so a newly made
    // entry means a press.
    std::map<int, PointerRouter> fingers;
    bool overCanvas = false;
    bool wasTyping = false;

    Ref<Control> selected;
    IVec2 heldMove;
    double nextMoveTime = 0;

    Signal<> selectionChanged, selectionWanted;
    Signal<Control&> controlUsed, controlHighlighted;
};

ProcessWide<EventState> s_state;

void ProcessMouse(const Reach& reach) {
    PointerRouter& mouse = s_state->mouse;
    // A mouse that lies idle while fingers or a gamepad are in use would keep whatever is under it lit.
    const ControllerType inUse = Input::LastActiveController();
    const bool idle = inUse == ControllerType::Touch || inUse == ControllerType::Joystick;
    if (Window::IsMouseCaptured() || idle) return mouse.Leave();

    Widget* hit = reach.At(Input::MousePosition());
    s_state->overCanvas |= hit != nullptr;
    // The router moves first, so that a press lands on what is under the pointer now. Press comes
    // before Release, so a click that fits in one frame still counts.
    mouse.MoveTo(Input::MousePosition(), hit);
    for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
        if (Input::Pressed(button)) mouse.Press(button);
        if (Input::Released(button)) mouse.Release(button);
    }
    if (Input::WheelDelta() != 0) mouse.Scroll(Input::WheelDelta());
}

void ProcessFingers(const Reach& reach) {
    for (const Touch& touch : Input::Touches()) {
        const auto [entry, isNew] = s_state->fingers.try_emplace(touch.id, touch.id);
        PointerRouter& finger = entry->second;
        Widget* hit = reach.At(touch.position);
        s_state->overCanvas |= hit != nullptr;
        finger.MoveTo(touch.position, hit);
        if (isNew) finger.Press(MouseButton::Left);
        if (touch.phase != TouchPhase::Ended) continue;
        finger.Release(MouseButton::Left);
        finger.Leave();
        // Erased last, because `finger` refers into this entry.
        s_state->fingers.erase(entry);
    }
}

// A held direction moves once, and then again and again after a pause.
IVec2 TakeMove() {
    const Vec2 axes = Input::Axis2D(Action::UIHorizontal, Action::UIVertical);
    // Only the stronger axis counts, and a tie goes to the vertical: (0.8, 0.6) moves one step to
    // the right.
    const Axis2D axis = std::abs(axes.x) > std::abs(axes.y) ? AXIS_X : AXIS_Y;
    IVec2 move;
    if (std::abs(axes[axis]) > MOVE_DEAD_ZONE) move[axis] = axes[axis] > 0 ? 1 : -1;

    // A changed direction passes at once; the same one passes again after 0.4 seconds and then
    // every 0.1. Letting go counts as a change too, so a quick second push is not held back.
    const bool isNew = move != std::exchange(s_state->heldMove, move);
    if (!isNew && Clock::UnscaledTime() < s_state->nextMoveTime) return {};
    s_state->nextMoveTime = Clock::UnscaledTime() + (isNew ? FIRST_REPEAT : NEXT_REPEATS);
    return move;
}

void ProcessSelection(const Reach& reach) {
    // Taken before the early returns, so the repeat timer keeps step even with nothing selected.
    const IVec2 move = TakeMove();
    Control* selected = CanvasEvents::Selected();
    if (!selected) {
        if (move != IVec2{}) s_state->selectionWanted();
        return;
    }
    const bool submits = Input::Pressed(Action::UISubmit);
    if ((!submits && move == IVec2{}) || reach.IsCovered(*selected)) return;

    // Submitting wins over a move in the same frame. An unusable control ignores the submit but
    // lets a move go on to its neighbour, as does a usable one whose TakeMove returns false.
    if (submits) {
        if (selected->IsUsable()) selected->Submit();
    } else if (!selected->IsUsable() || !selected->TakeMove(move)) {
        if (Control* next = reach.Neighbour(*selected, move)) CanvasEvents::Select(next);
    }
}

} // namespace

Widget* CanvasEvents::HitTest(Vec2 point) {
    return Reach().At(point);
}

bool CanvasEvents::IsPointerOverCanvas() {
    return s_state->overCanvas;
}

bool CanvasEvents::Click(Vec2 point) {
    // A router of its own leaves the real mouse's hover and press state alone.
    PointerRouter pointer(PointerEvent::MOUSE);
    pointer.MoveTo(point, HitTest(point));
    const bool taken = pointer.Press(MouseButton::Left);
    pointer.Release(MouseButton::Left);
    pointer.Leave();
    return taken;
}

Control* CanvasEvents::Selected() {
    Control* selected = s_state->selected.Get();
    // A disabled control is hidden from callers but not forgotten, so it counts as selected again
    // once it is enabled.
    return selected && selected->IsActiveAndEnabled() ? selected : nullptr;
}

void CanvasEvents::Select(Control* control) {
    Control* before = s_state->selected.Get();
    if (before == control) return;
    // Stored before anyone is told, so that handlers already see the new selection.
    s_state->selected = control;
    if (before) before->Deselected();
    // Deselected may itself select something else, and then this control must not be told that it
    // is selected.
    if (control && control == s_state->selected.Get()) control->Selected();
    s_state->selectionChanged();
}

Signal<>& CanvasEvents::SelectionChanged() {
    return s_state->selectionChanged;
}

Signal<>& CanvasEvents::SelectionWanted() {
    return s_state->selectionWanted;
}

Signal<Control&>& CanvasEvents::ControlUsed() {
    return s_state->controlUsed;
}

Signal<Control&>& CanvasEvents::ControlHighlighted() {
    return s_state->controlHighlighted;
}

bool CanvasEvents::IsTyping() {
    return s_state->wasTyping || InputField::Focused();
}

void CanvasEvents::Process() {
    // Noted before any input is handled, so a press or key that ends the typing still counts as
    // typing until the next call.
    s_state->wasTyping = InputField::Focused() != nullptr;
    s_state->overCanvas = false;
    const Reach reach;
    ProcessMouse(reach);
    ProcessFingers(reach);
    ProcessSelection(reach);
}

} // namespace pimlet
