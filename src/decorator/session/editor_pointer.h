// Makes one pointer of the mouse, the first finger, or a cursor that the gamepad's left stick moves.
#pragma once

#include <optional>

#include "decorator/session/pointer_kind.h"
#include "engine/canvas/events/pointer_router.h"

namespace pimlet {

class EditorPointer {
public:
    struct Reading {
        PointerKind kind = PointerKind::Mouse;
        Vec2 position;
        bool overInterface = false;
        // The left button or the gamepad's went down, or a finger lifted.
        bool clicked = false;
        // A second finger has been down since the screen was last free.
        bool multiTouch = false;
    };

    explicit EditorPointer(SceneObject& screen);

    // Once a frame. It clicks the interface for the gamepad. Nothing on a phone that no finger touches.
    std::optional<Reading> TryGetPointer();

private:
    Reading ReadGamepad();
    std::optional<Reading> ReadTouch();
    Widget* InterfaceAt(Vec2 point) const;

    Ref<SceneObject> m_screen;
    Ref<Widget> m_cursor;
    std::optional<Vec2> m_gamepadCursor;
    PointerRouter m_cursorHover{PointerEvent::MOUSE};
    bool m_touchOverUI = false;
    bool m_multiTouch = false;
};

} // namespace pimlet
