/*
 * Turns keys, wheel and gamepad buttons into calls on the editor, the resizer, the view and the
 * screen. Update handles turning and deleting for whatever device is in use, then branches to the
 * mouse's keys or the gamepad's buttons. The gamepad's nudging and resizing repeat while held,
 * timed by the two fields that hold the next allowed moment. HandleBack is a separate entry and is
 * not stopped by an open confirmation, which Update is.
 */
#include "decorator/session/editor_shortcuts.h"

#include "decorator/screen/editor_screen.h"
#include "decorator/session/camera_controls.h"
#include "engine/input/input_consts.h"
#include "ui/hud/typed_letter_keys.h"
#include "ui/ui_gamepad.h"

namespace pimlet {
namespace {

namespace Action = InputConsts::Action;

constexpr const char* SNAP_PAD_ACTION = "Interact";
constexpr const char* UNDO_PAD_ACTION = "Achievements";
constexpr double NUDGE_REPEAT_DELAY = 0.35, NUDGE_REPEAT_INTERVAL = 0.08;
constexpr double PAD_RESIZE_REPEAT_DELAY = 0.35, PAD_RESIZE_REPEAT_INTERVAL = 0.12;

// Zero gives -1, so callers rule it out first.
int SignOf(float value) {
    return value > 0 ? 1 : -1;
}

} // namespace

void EditorShortcuts::Update(float wheel) {
    if (m_screen.IsConfirmOpen()) return;
    UpdateTurning(wheel);
    if (Input::Pressed(Key::Delete) || Input::Pressed(Key::Backspace)) {
        m_editor.Held() ? m_editor.DeleteHeld() : m_editor.DeleteHovered();
    }
    if (CurrentPointerKind() == PointerKind::Mouse) {
        UpdateHistoryKeys();
        UpdateShortcutKeys();
    } else if (CurrentPointerKind() == PointerKind::Gamepad) {
        UpdateGamepadShortcuts();
    }
}

void EditorShortcuts::HandleBack() {
    // One press undoes one layer: first whatever the screen can close, then the piece in hand, and
    // with neither left it asks to leave.
    if (!Input::Pressed(Action::UIPause) && !Input::Pressed(Action::UICancel)) return;
    if (m_screen.CloseTopmost()) return;
    m_editor.Held() ? m_editor.PutBack() : m_screen.RequestLeave();
}

void EditorShortcuts::UpdateTurning(float wheel) {
    // The first match wins, so a frame turns or resizes by one step at most. With Alt held over a
    // piece that cannot be resized, the wheel falls through to turning.
    if (Input::Pressed(Key::R) || Input::Pressed(UIGamepad::TAB_RIGHT_ACTION)) {
        m_editor.Rotate(1);
    } else if (Input::Pressed(UIGamepad::TAB_LEFT_ACTION)) {
        m_editor.Rotate(-1);
    } else if (wheel != 0 && IsAltHeld() && m_resizer.IsHeldResizable()) {
        m_resizer.StepHeldScale(SignOf(wheel));
    } else if (wheel != 0) {
        m_editor.Rotate(SignOf(wheel));
    }
}

void EditorShortcuts::UpdateHistoryKeys() {
    if (!IsShortcutModifierHeld()) return;
    const bool z = TypedLetterKeys::GetLetterDown('z');
    // Redo is tested first, because Shift with Z would also satisfy the plain Z branch below.
    if (TypedLetterKeys::GetLetterDown('y') || (z && IsShiftHeld())) {
        m_editor.Redo();
    } else if (z) {
        m_editor.Undo();
    }
}

void EditorShortcuts::UpdateShortcutKeys() {
    if (Input::Pressed(Key::F1)) m_screen.Help().ToggleControls();
    if (Input::Pressed(Key::Home)) m_view.ResetView();
    // F1 and Home work with or without the modifier; F and T stop here so that a Control or
    // Command combination does not move the view.
    if (IsShortcutModifierHeld()) return;
    if (Input::Pressed(Key::F) && m_editor.FocusPoint()) m_view.Focus(*m_editor.FocusPoint());
    if (Input::Pressed(Key::T)) m_view.ToggleTopView();
}

void EditorShortcuts::UpdateGamepadShortcuts() {
    if (Input::Pressed(SNAP_PAD_ACTION)) m_screen.ToggleSnap();
    if (Input::Pressed(UNDO_PAD_ACTION)) m_editor.Undo();
    UpdatePadNudge();
    UpdatePadResize();
}

void EditorShortcuts::UpdatePadNudge() {
    // Opposite directions cancel to 0. Both axes are read before the timer moves on, so a held
    // diagonal repeats on both together.
    const IVec2 direction{IsNudgePressed("EmoteShortcutRight") - IsNudgePressed("EmoteShortcutLeft"),
                          IsNudgePressed("EmoteShortcutUp") - IsNudgePressed("EmoteShortcutDown")};
    if (direction == IVec2{}) return;
    m_nextNudgeRepeat = Clock::UnscaledTime() + NUDGE_REPEAT_INTERVAL;
    m_editor.Nudge(direction);
}

bool EditorShortcuts::IsNudgePressed(const char* action) const {
    // A new press acts at once. After 0.35 seconds of holding, repeats follow at least 0.08
    // seconds apart, on one timer shared by the four directions.
    const bool repeats = Input::Held(action) && Input::HeldTime(action) > NUDGE_REPEAT_DELAY;
    return Input::Pressed(action) || (repeats && Clock::UnscaledTime() >= m_nextNudgeRepeat);
}

void EditorShortcuts::UpdatePadResize() {
    const float pull = Input::Axis(Action::CameraZoom);
    // The order matters: Held() is dereferenced after IsHeldResizable has passed.
    if (!m_resizer.IsHeldResizable() || !m_editor.Held()->ghost ||
        std::abs(pull) <= CameraControls::PAD_LOOK_DEAD_ZONE) {
        return m_nextPadResize.reset();
    }
    if (m_nextPadResize && Clock::UnscaledTime() < *m_nextPadResize) return;
    // An empty timer marks the first step of a pull, which gets the longer wait. A trigger pulled
    // at 10.00 steps then, at about 10.35 and at about 10.47; letting go empties the timer, so the
    // next pull steps at once.
    m_nextPadResize = Clock::UnscaledTime() + (m_nextPadResize ? PAD_RESIZE_REPEAT_INTERVAL : PAD_RESIZE_REPEAT_DELAY);
    m_resizer.StepHeldScale(SignOf(pull));
}

} // namespace pimlet
