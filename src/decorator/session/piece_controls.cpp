/*
 * Runs one frame of pointer work in a fixed order: drop a stale drag, let the held piece follow
 * the pointer, act on clicks and releases, then refresh the hover, the trash and the resize
 * handles. Catalog cards come in separately through two signals, of which the mouse uses the press
 * and the other devices the click. The optional drag is the state that joins a press to its later
 * release.
 */
#include "decorator/session/piece_controls.h"

#include "decorator/screen/editor_screen.h"
#include "decorator/view/editor_camera.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"

namespace pimlet {
namespace {

constexpr Vec2 TOUCH_START_FLOOR{0.5f, 0.52f}, TOUCH_START_WALL{0.5f, 0.8f}; // of the screen

} // namespace

PieceControls::PieceControls(RoomEditor& editor, PosterResizer& resizer, const EditorCamera& camera,
                             EditorScreen& screen)
    : m_editor(editor), m_resizer(resizer), m_camera(camera), m_screen(screen) {
    screen.Dock().CardPressed.Connect(this, &PieceControls::OnCatalogPointerDown);
    screen.Dock().CardClicked.Connect(this, &PieceControls::OnCatalogClick);
}

void PieceControls::OnCatalogPointerDown(int16_t catalogId, Vec2 press) {
    // The mouse selects on the press, so that the same movement can carry the piece from its card
    // into the room.
    if (CurrentPointerKind() != PointerKind::Mouse) return;
    m_editor.Select(catalogId);
    m_drag = Drag{press, true};
}

void PieceControls::OnCatalogClick(int16_t catalogId) {
    if (CurrentPointerKind() == PointerKind::Mouse) return;
    m_editor.Select(catalogId);
    // A lifted finger points nowhere, and the piece would stay unseen until the next touch.
    if (CurrentPointerKind() != PointerKind::Touch || !m_editor.Held()) return;
    const Vec2 start = m_editor.Held()->IsWallPiece() ? TOUCH_START_WALL : TOUCH_START_FLOOR;
    // On a screen of 1000 by 2000, a floor piece starts at (500, 1040) and a wall piece at (500,
    // 1600).
    m_editor.UpdateGhost(m_camera.PointerAt(Vec2(Window::Size()) * start));
}

void PieceControls::Update(const std::optional<EditorPointer::Reading>& reading) {
    const bool isMouse = reading && reading->kind == PointerKind::Mouse;
    const bool inRoom = reading && !reading->overInterface && !reading->multiTouch;
    // A drag needs both the mouse and a piece in hand, and either can vanish between frames, for
    // instance when a key deletes the piece. Past this line a drag implies a reading, which the
    // trash test below relies on when it dereferences it.
    if (!isMouse || !m_editor.Held()) m_drag.reset();

    if (reading) {
        const RoomPointer pointer = m_camera.PointerAt(reading->position);
        // Comes before the clicks, so that a piece is put down where the pointer is now and not
        // where it was a frame ago.
        Follow(*reading, pointer);
        if (isMouse) {
            UpdateMouseDrag(*reading, pointer);
        } else if (reading->clicked && inRoom) {
            OnWorldClick(reading->kind, pointer);
        }
        m_editor.UpdateHover(inRoom && reading->kind != PointerKind::Touch ? std::optional(pointer) : std::nullopt);
    }
    m_screen.Bar().SetTrashHot(m_drag && m_screen.Bar().IsOverTrash(reading->position));
    m_screen.Handles().Update(isMouse && inRoom ? std::optional(reading->position) : std::nullopt);
}

void PieceControls::Follow(const EditorPointer::Reading& reading, const RoomPointer& pointer) {
    // A corner being dragged comes first, even over the interface, and the piece does not follow
    // the pointer meanwhile.
    if (m_resizer.DraggedCorner()) {
        Input::Held(MouseButton::Left) ? m_resizer.UpdateHandleResize(pointer.ray) : m_resizer.EndHandleResize();
    } else if (reading.overInterface) {
        // A finger has to go there to press Place, and that is when the reason is wanted.
        if (reading.kind != PointerKind::Touch) m_editor.ClearBlocked();
    } else if (!reading.multiTouch) {
        m_editor.UpdateGhost(pointer);
    }
}

void PieceControls::UpdateMouseDrag(const EditorPointer::Reading& reading, const RoomPointer& pointer) {
    if (reading.clicked && !reading.overInterface) {
        if (m_editor.Held()) {
            m_editor.Place(IsShortcutModifierHeld());
        } else if (!m_screen.Handles().TryBeginHandleResize() && m_editor.TryPickUp(pointer)) {
            m_drag = Drag{pointer.screen};
        }
    }
    if (m_drag && !Input::Held(MouseButton::Left)) {
        // The drag is emptied before it is acted on, so the release is handled once.
        EndDrag(*std::exchange(m_drag, std::nullopt), pointer, reading.overInterface);
    }
}

// A press that hardly moved was a click, and leaves the piece in hand.
void PieceControls::EndDrag(const Drag& drag, const RoomPointer& pointer, bool overInterface) {
    const bool moved = pointer.HasLeft(drag.press);
    if (m_screen.Bar().IsOverTrash(pointer.screen)) {
        m_editor.DeleteHeld();
    } else if (overInterface) {
        // Pressing and releasing on a catalog card without moving ends here and keeps the piece in
        // hand, ready for a second click to place it. Dragging it back onto the interface cancels
        // instead.
        if (moved) m_editor.PutBack();
    } else if (moved || drag.fromCatalog) {
        // If placing fails, a piece that the draft counts as picked up goes back, while any other
        // stays in hand for another try.
        if (!m_editor.Place(IsShortcutModifierHeld()) && m_editor.Draft().PickedItem()) m_editor.PutBack();
    }
}

void PieceControls::OnWorldClick(PointerKind kind, const RoomPointer& pointer) {
    // A tap with a piece already in hand does nothing here, as only the gamepad places by
    // clicking.
    if (!m_editor.Held()) {
        m_editor.TryPickUp(pointer);
    } else if (kind == PointerKind::Gamepad) {
        m_editor.Place();
    }
}

} // namespace pimlet
