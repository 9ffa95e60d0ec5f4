/*
 * Turns one pointer's moves, presses and wheel into signals on the widgets under it. MoveTo must
 * come first with the current hit, because Press, Scroll and the click test in Release read the
 * chain of hovered objects that it stores. Press records in a hold for that button which object
 * takes the press and which the drag, and later moves and the release go to those, even when the
 * pointer has left them.
 */
#include "engine/canvas/events/pointer_router.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/events/canvas_events.h"

namespace pimlet {
namespace {

constexpr float DRAG_THRESHOLD = 12; // canvas units

// Objects are destroyed only at the frame's end, so the targets outlast whatever a listener does.
void Send(const Ref<SceneObject>& object, PointerTarget::PointerSignal PointerTarget::*signal,
          const PointerEvent& event) {
    if (!object) return;
    for (PointerTarget* target : object->GetAll<PointerTarget>()) {
        if (target->IsActiveAndEnabled()) (target->*signal)(event);
    }
}

bool Has(const std::vector<Ref<SceneObject>>& objects, Ref<SceneObject> object) {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

} // namespace

void PointerRouter::MoveTo(Vec2 position, Widget* hit) {
    // The exchange stores the new position and yields the old one, so a move from (10, 10) to (13,
    // 10) gives a delta of (3, 0).
    m_delta = position - std::exchange(m_position, position);
    Hover(hit);
    if (m_delta != Vec2{}) Drag();
}

// Objects in both the old and the new chain hear nothing: going from a button to its parent only
// exits the button. The new chain is stored before the first signal goes out.
void PointerRouter::Hover(Widget* hit) {
    std::vector<Ref<SceneObject>> now;
    for (Widget* widget = hit; widget; widget = widget->Parent()) now.emplace_back(&widget->Object());
    const auto before = std::exchange(m_hovered, now);
    for (const auto& object : before) {
        if (!Has(now, object)) Send(object, &PointerTarget::PointerExited, MakeEvent());
    }
    for (const auto& object : now) {
        if (!Has(before, object)) Send(object, &PointerTarget::PointerEntered, MakeEvent());
    }
}

void PointerRouter::Drag() {
    Hold& hold = m_holds[static_cast<size_t>(MouseButton::Left)];
    if (!hold.dragged) return;
    if (!hold.dragging) {
        // What takes both the press and the drag, like a slider, follows at once: there is no click to protect.
        const bool ownsPress = hold.dragged == hold.pressed;
        // The threshold is scaled to pixels: 24 of them at an overlay scale of 2.
        if (!ownsPress && glm::distance(m_position, hold.start) < DRAG_THRESHOLD * Canvas::OverlayScale()) return;
        hold.dragging = true;
        // Emptying the press ends it here, so Release finds nothing left to click.
        if (!ownsPress) Send(std::exchange(hold.pressed, nullptr), &PointerTarget::PointerUp, MakeEvent());
        Send(hold.dragged, &PointerTarget::DragBegan, MakeEvent());
    }
    Send(hold.dragged, &PointerTarget::Dragged, MakeEvent());
}

bool PointerRouter::Press(MouseButton button) {
    Hold& hold = m_holds[static_cast<size_t>(button)];
    hold = {NearestListener({&PointerTarget::PointerDown, &PointerTarget::PointerUp, &PointerTarget::PointerClicked}),
            NearestListener({&PointerTarget::DragBegan, &PointerTarget::Dragged}), m_position};
    if (button == MouseButton::Left) {
        // A field's own scrollbar lies inside it, and using that must not end the editing.
        Control* selected = CanvasEvents::Selected();
        const bool insideField = selected && selected->IsSelectedByPointer() && Has(m_hovered, &selected->Object());
        // This comes before PointerDown, so a listener that selects its control there keeps the
        // selection.
        if (!insideField) CanvasEvents::Select(nullptr);
    }
    Send(hold.pressed, &PointerTarget::PointerDown, MakeEvent(button));
    return static_cast<bool>(hold.pressed);
}

void PointerRouter::Release(MouseButton button) {
    // Made before the hold is emptied, which would lose the press position.
    const PointerEvent event = MakeEvent(button);
    const Hold hold = std::exchange(m_holds[static_cast<size_t>(button)], {});
    Send(hold.pressed, &PointerTarget::PointerUp, event);
    if (Has(m_hovered, hold.pressed)) Send(hold.pressed, &PointerTarget::PointerClicked, event);
    if (hold.dragging) Send(hold.dragged, &PointerTarget::DragEnded, event);
}

void PointerRouter::Scroll(float wheel) {
    PointerEvent event = MakeEvent();
    event.wheel = wheel;
    Send(NearestListener({&PointerTarget::Scrolled}), &PointerTarget::Scrolled, event);
}

void PointerRouter::Leave() {
    // With nothing hovered, the releases below can send PointerUp and DragEnded but no click.
    Hover(nullptr);
    for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) Release(button);
}

SceneObject* PointerRouter::NearestListener(std::initializer_list<Member> signals) const {
    for (const auto& object : m_hovered) {
        if (!object) continue;
        // One active target that listens to one of the signals is enough, so a widget that hears
        // only PointerUp still takes the press.
        for (PointerTarget* target : object->GetAll<PointerTarget>()) {
            const auto listens = [&](Member signal) { return (target->*signal).HasListeners(); };
            if (target->IsActiveAndEnabled() && std::ranges::any_of(signals, listens)) return object.Get();
        }
    }
    return nullptr;
}

PointerEvent PointerRouter::MakeEvent(MouseButton button) const {
    return {m_pointer, button, m_position, m_delta, m_holds[static_cast<size_t>(button)].start};
}

} // namespace pimlet
