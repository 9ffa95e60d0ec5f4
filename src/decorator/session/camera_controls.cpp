/*
 * Turns input into turns, moves, zooms and drags of a view that it refers to but does not own. The
 * orbit and the middle-button drag compare the mouse with the position stored by the call before,
 * so they need calling every frame while the mouse is in use. The other controls keep nothing
 * between calls. Keys and gamepad are scaled by unscaled time, and drags by the window's height,
 * so neither frame rate nor resolution changes their speed.
 */
#include "decorator/session/camera_controls.h"

#include "decorator/session/pointer_kind.h"
#include "engine/base/clock.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"
#include "engine/platform/window.h"

#include <utility>

namespace pimlet {
namespace {

namespace Action = InputConsts::Action;

constexpr float PAN_SPEED = 3;
constexpr float ZOOM_WHEEL_FACTOR = 1.12f;
constexpr float PAD_ZOOM_RATE = 3;
constexpr float PAD_YAW_SPEED = 120, PAD_PITCH_SPEED = 80;
constexpr float ORBIT_DRAG_THRESHOLD = 6;
constexpr float ORBIT_YAW_SPEED = 0.25f, ORBIT_PITCH_SPEED = 0.2f; // degrees a pixel, on a screen of this height:
constexpr float ORBIT_REFERENCE_HEIGHT = 1080;

float ScreenHeight() {
    // At least 1, since the callers divide by it and a window can report a height of 0.
    return static_cast<float>(std::max(Window::Size().y, 1));
}

// Letters make way for shortcuts.
float Push(std::initializer_list<Key> keys) {
    // The test relies on the order of the key enum: a key up to Z does not count while a shortcut
    // modifier is held, so the S of a shortcut does not pan as well.
    const auto counts = [](Key key) { return Input::Held(key) && (key > Key::Z || !IsShortcutModifierHeld()); };
    return std::ranges::any_of(keys, counts) ? 1 : 0;
}

Vec3 ReadPanKeys() {
    const Vec3 level{Push({Key::D, Key::Right}) - Push({Key::A, Key::Left}), 0,
                     Push({Key::W, Key::Up}) - Push({Key::S, Key::Down})};
    // Only the level part is normalized, so W and D together are no faster than W alone. Rising
    // and sinking come on top at full speed.
    return Normalized(level) + UP * (Push({Key::Space, Key::E, Key::PageUp}) - Push({Key::Q, Key::C, Key::PageDown}));
}

} // namespace

bool CameraControls::UpdateMouseOrbit() {
    const Vec2 mouse = Input::MousePosition();
    if (Input::Pressed(MouseButton::Right)) m_orbitPressPosition = m_orbitLastPosition = mouse;
    // A press position that is still there on release means the drag never passed the threshold,
    // so it was a click. The exchange clears it, and the click is reported once.
    if (!Input::Held(MouseButton::Right)) {
        m_orbitLastPosition.reset();
        return std::exchange(m_orbitPressPosition, std::nullopt).has_value();
    }
    if (!m_orbitLastPosition) return false;
    // Up to 6 pixels the press may still be a click. Beyond that it is an orbit for good, even if
    // the mouse returns to where it began. The last position has not moved until then, so the
    // first turn covers the whole distance from the press.
    if (m_orbitPressPosition && glm::distance(mouse, *m_orbitPressPosition) <= ORBIT_DRAG_THRESHOLD) return false;
    m_orbitPressPosition.reset();
    Orbit(mouse - *std::exchange(m_orbitLastPosition, mouse));
    return false;
}

void CameraControls::Orbit(Vec2 pixels) {
    // In a window 540 high, 10 pixels count as 20 and turn the view by 5 degrees.
    const Vec2 move = pixels * (ORBIT_REFERENCE_HEIGHT / ScreenHeight());
    m_view.Turn(move.x * ORBIT_YAW_SPEED, -move.y * ORBIT_PITCH_SPEED);
}

void CameraControls::UpdateMouseAndKeys(float wheel) {
    m_view.Move(ReadPanKeys() * (PAN_SPEED * Clock::UnscaledDeltaTime()));
    // A wheel delta of 1 zooms by 1 / 1.12, about 0.89, and a delta of -1 by 1.12, so the two
    // cancel out.
    m_view.Zoom(std::pow(ZOOM_WHEEL_FACTOR, -wheel));

    const auto mouse = Input::Held(MouseButton::Middle) ? std::optional(Input::MousePosition()) : std::nullopt;
    // The first frame of a press has no last position and only stores one, so the view does not
    // jump.
    const auto last = std::exchange(m_panLastPosition, mouse);
    if (mouse && last) m_view.Drag((*mouse - *last) / ScreenHeight());
}

void CameraControls::UpdateFingers() {
    if (Input::Touches().size() < 2) return;
    const Touch &first = Input::Touches()[0], &second = Input::Touches()[1];
    // The average cancels opposite movements, so an even pinch zooms without turning.
    Orbit((first.delta + second.delta) / 2.0f);

    // The distance before is rebuilt from the deltas. Fingers that go from 100 to 200 apart zoom
    // by 0.5, and the check below keeps nearly touching fingers from giving extreme factors.
    const float before = glm::distance(first.position - first.delta, second.position - second.delta);
    const float after = glm::distance(first.position, second.position);
    if (before > 1 && after > 1) m_view.Zoom(before / after);
}

void CameraControls::UpdateGamepad(bool triggersZoom) {
    const float time = Clock::UnscaledDeltaTime();
    const Vec2 look = Input::Axis2D(Action::CameraHorizontal, Action::CameraVertical);
    if (glm::length(look) > PAD_LOOK_DEAD_ZONE)
        m_view.Turn(-PAD_YAW_SPEED * look.x * time, -PAD_PITCH_SPEED * look.y * time);

    const float zoom = Input::Axis(Action::CameraZoom);
    // Time is in the exponent, so a full push for one second multiplies up to the same factor of 3
    // at any frame rate.
    if (triggersZoom && std::abs(zoom) > PAD_LOOK_DEAD_ZONE) m_view.Zoom(std::pow(PAD_ZOOM_RATE, -zoom * time));
}

} // namespace pimlet
