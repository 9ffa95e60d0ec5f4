// Shows the piece in hand as a green or red ghost, and tints the piece under the pointer and the one in the way.
#pragma once

#include "decorator/placement/room_editor.h"
#include "engine/base/color.h"

namespace pimlet {

class Renderer;

class GhostDisplay {
public:
    explicit GhostDisplay(const RoomEditor& editor) : m_editor(editor) {}
    ~GhostDisplay();

    void Update();

private:
    // A tint on one object at a time, over the tints that it was authored with.
    class Highlight {
    public:
        ~Highlight() { Show(nullptr, {}); }
        void Show(SceneObject* object, Color color);

    private:
        Ref<SceneObject> m_object;
        Color m_color;
        std::vector<std::pair<Ref<Renderer>, Color>> m_ownTints;
    };

    void CreateGhost(const PieceKind* kind);
    void UpdateGhost(const HeldPiece& held);
    SceneObject* ShownPiece(int index) const;

    const RoomEditor& m_editor;
    const PieceKind* m_ghostKind = nullptr;
    Ref<SceneObject> m_ghost;
    Highlight m_ghostTint, m_pieceTint;
};

} // namespace pimlet
