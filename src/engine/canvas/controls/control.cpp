/*
 * Keeps the hover, press and selection state of a control and blends its look towards that state.
 * The pointer signals connected in the constructor set two flags, and each update reads them with
 * the selection and the flash timer to pick a tint and a scale. Selection itself lives in
 * CanvasEvents, so the control asks there and holds no copy. Highlights and uses are announced
 * through the signals of CanvasEvents.
 */
#include "engine/canvas/controls/control.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/image.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

constexpr double FLASH_TIME = 0.1;
constexpr float TIME_CONSTANTS_PER_FADE = 3;

} // namespace

void ControlTints::Describe(Fields& fields) {
    fields("normal", normal)("hovered", hovered)("pressed", pressed)("selected", selected)("disabled", disabled);
    fields("fade", fade);
}

void Navigation::Describe(Fields& fields) {
    fields("mode", mode)("up", up)("down", down)("left", left)("right", right);
}

Control::Control() {
    PointerEntered.Connect(this, [this](const PointerEvent& event) {
        m_hovered = true;
        if (event.pointer == PointerEvent::MOUSE) Highlight();
    });
    PointerExited.Connect(this, [this](const PointerEvent&) { m_hovered = false; });
    // Only the left button sets or clears the flag; another button pressed or released meanwhile
    // leaves it as it is.
    PointerDown.Connect(this, [this](const PointerEvent& event) { m_pressed |= event.button == MouseButton::Left; });
    PointerUp.Connect(this, [this](const PointerEvent& event) { m_pressed &= event.button != MouseButton::Left; });
    Selected.Connect(this, [this] {
        if (!IsSelectedByPointer()) Highlight();
    });
}

void Control::Describe(Fields& fields) {
    fields("interactable", interactable)("target", target)("tints", tints)("navigation", navigation);
    fields("hoverScale", hoverScale)("pressScale", pressScale);
}

bool Control::IsUsable() const {
    // The walk starts at the control's own object and goes up to the root. A disabled group does
    // not count.
    for (const SceneObject* object = &Object(); object; object = object->Parent()) {
        const auto* group = object->Get<CanvasGroup>();
        if (group && group->IsEnabled() && !group->interactable) return false;
    }
    return interactable && IsActiveAndEnabled();
}

bool Control::IsSelected() const {
    return CanvasEvents::Selected() == this;
}

void Control::Select() {
    CanvasEvents::Select(this);
}

void Control::OnDisable() {
    // No pointer events may come while it is disabled, so a state left here would show again
    // later. Clearing m_shown makes the first update after enabling jump to its look.
    m_hovered = m_pressed = false;
    m_flashEnd = 0;
    m_shown = false;
    GetWidget().swell = 1;
}

void Control::OnUpdate() {
    const bool fades = std::exchange(m_shown, true) && tints.fade > 0;
    // The share does not depend on the frame rate. With a fade of 0.1 s and a frame of 1/60 s it
    // is 1 - exp(-0.5), about 0.39, and after 0.1 s about 5% of the difference is left.
    ShowState(fades ? 1 - std::exp(-TIME_CONSTANTS_PER_FADE * Clock::UnscaledDeltaTime() / tints.fade) : 1);
}

void Control::AnnounceUse() {
    CanvasEvents::ControlUsed()(*this);
}

void Control::Flash() {
    m_flashEnd = Clock::UnscaledTime() + FLASH_TIME;
}

void Control::Highlight() {
    if (!IsUsable()) return;
    Hovered();
    CanvasEvents::ControlHighlighted()(*this);
}

// A group that is not interactable is usually fading out, so only the control's own flag greys it.
void Control::ShowState(float share) {
    // The first match wins: a press hides a hover, and a hover hides the selection.
    const auto [tint, scale] = [&]() -> std::pair<Color, float> {
        if (!interactable) return {tints.disabled, 1};
        if (m_pressed || Clock::UnscaledTime() < m_flashEnd) return {tints.pressed, pressScale};
        if (m_hovered) return {tints.hovered, hoverScale};
        if (IsSelected()) return {tints.selected, hoverScale};
        return {tints.normal, 1};
    }();
    if (!target) target = Object().Get<Image>();
    if (target) target->tint = Lerp(target->tint, tint, share);
    float& swell = GetWidget().swell;
    // Lerp alone would only come ever nearer, so a tiny rest snaps to the exact scale.
    swell = std::abs(swell - scale) < 1e-3f ? scale : Lerp(swell, scale, share);
}

} // namespace pimlet
