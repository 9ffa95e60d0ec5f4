// Turns the pointer into work on the pieces. The mouse drags, or clicks to pick up and again to put down; the gamepad's
// cursor clicks; a finger taps to pick up, drags to move, and leaves putting down to a button.
#pragma once

#include "decorator/placement/poster_resizer.h"
#include "decorator/session/editor_pointer.h"

namespace pimlet {

class EditorCamera;
class EditorScreen;

class PieceControls : public Tracked {
public:
    PieceControls(RoomEditor& editor, PosterResizer& resizer, const EditorCamera& camera, EditorScreen& screen);

    bool IsDragging() const { return m_drag.has_value(); }
    void Update(const std::optional<EditorPointer::Reading>& reading);

private:
    struct Drag {
        Vec2 press;
        bool fromCatalog = false;
    };

    void OnCatalogPointerDown(int16_t catalogId, Vec2 press);
    void OnCatalogClick(int16_t catalogId);
    void Follow(const EditorPointer::Reading& reading, const RoomPointer& pointer);
    void UpdateMouseDrag(const EditorPointer::Reading& reading, const RoomPointer& pointer);
    void EndDrag(const Drag& drag, const RoomPointer& pointer, bool overInterface);
    void OnWorldClick(PointerKind kind, const RoomPointer& pointer);

    RoomEditor& m_editor;
    PosterResizer& m_resizer;
    const EditorCamera& m_camera;
    EditorScreen& m_screen;
    std::optional<Drag> m_drag;
};

} // namespace pimlet
