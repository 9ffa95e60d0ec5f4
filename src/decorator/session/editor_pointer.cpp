/*
 * Reduces whichever device is in use to one reading per call: a screen position, whether the
 * editor's interface lies under it, and whether it clicked. The kind of device is asked for anew
 * each time, so the player can switch in mid-session. The mouse is read as it is, while touch
 * remembers across frames where the finger went down. The gamepad moves a cursor kept here, and
 * its click on the interface is delivered here as well.
 */
#include "decorator/session/editor_pointer.h"

#include "decorator/screen/screen_parts.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"
#include "engine/platform/window.h"

namespace pimlet {
namespace {

namespace Action = InputConsts::Action;

constexpr float GAMEPAD_CURSOR_SPEED = 0.9f; // screen heights a second
constexpr Vec2 CURSOR_START{0.5f, 0.55f};
constexpr float CURSOR_SIZE = 22;

} // namespace

EditorPointer::EditorPointer(SceneObject& screen) : m_screen(&screen) {
    // The rim keeps it visible on a white wall.
    Image& cursor = CreateDecal(screen, "GamepadCursor", Color::White().WithAlpha(0.9f), Image::ROUND);
    cursor.border = 3;
    cursor.borderColor = DecoratorColors::MenuColor;
    m_cursor = &cursor.GetWidget().Place(Align::BottomLeft, {}, Vec2{CURSOR_SIZE});
    m_cursor->pivot = {0.5f, 0.5f};
    m_cursor->Object().SetActive(false);
}

std::optional<EditorPointer::Reading> EditorPointer::TryGetPointer() {
    const PointerKind kind = CurrentPointerKind();
    // Exactly one finger leaves the flag as it was. Two fingers set it, lifting one of them keeps
    // it, and it clears once no finger is down, so the finger left over from a pinch cannot pass
    // for a tap.
    if (Input::Touches().size() != 1) m_multiTouch = Input::Touches().size() > 1;
    m_cursor->Object().SetActive(kind == PointerKind::Gamepad);
    if (kind == PointerKind::Gamepad) return ReadGamepad();

    // Ends the gamepad cursor's hover, or a widget could stay highlighted after the player
    // switched device.
    m_cursorHover.Leave();
    if (kind == PointerKind::Touch) return ReadTouch();
    const Vec2 mouse = Input::MousePosition();
    return Reading{kind, mouse, InterfaceAt(mouse) != nullptr, Input::Pressed(MouseButton::Left)};
}

EditorPointer::Reading EditorPointer::ReadGamepad() {
    const Vec2 screen = Window::Size();
    const Vec2 stick = Input::Axis2D(Action::Horizontal, Action::Vertical);
    // Both axes scale with the height, so the speed is the same in every direction: on a screen
    // 1080 high, full tilt covers 972 pixels a second.
    const Vec2 move = stick * (Clock::UnscaledDeltaTime() * GAMEPAD_CURSOR_SPEED * screen.y);
    // The first use starts from CURSOR_START, which is (960, 594) at 1920 by 1080. The clamped
    // value is what gets stored, so pushing against an edge builds up no distance to undo.
    const Vec2 position = glm::clamp(m_gamepadCursor.value_or(screen * CURSOR_START) + move, Vec2{0}, screen);
    m_gamepadCursor = position;
    m_cursor->position = position / Canvas::OverlayScale();

    // Or the stick would move a selection as well, and one press would click two things.
    CanvasEvents::Select(nullptr);
    Widget* hit = InterfaceAt(position);
    m_cursorHover.MoveTo(position, hit);
    const bool clicked = Input::Pressed(Action::UISubmit);
    if (clicked && hit) CanvasEvents::Click(position);
    // A click that went to the interface is still reported as clicked, so callers have to look at
    // overInterface before acting on the room.
    return {PointerKind::Gamepad, position, hit != nullptr, clicked};
}

// A touch that began on the interface stays the interface's, wherever it goes.
std::optional<EditorPointer::Reading> EditorPointer::ReadTouch() {
    if (Input::Touches().empty()) return std::nullopt;
    const Touch& touch = Input::Touches().front();
    if (touch.phase == TouchPhase::Began) m_touchOverUI = InterfaceAt(touch.position) != nullptr;
    return Reading{PointerKind::Touch, touch.position, m_touchOverUI, touch.phase == TouchPhase::Ended, m_multiTouch};
}

Widget* EditorPointer::InterfaceAt(Vec2 point) const {
    Widget* hit = CanvasEvents::HitTest(point);
    // Widgets outside the editor's own screen do not count, and a point over them is treated as
    // the room.
    return hit && hit->Object().IsInside(*m_screen) ? hit : nullptr;
}

} // namespace pimlet
