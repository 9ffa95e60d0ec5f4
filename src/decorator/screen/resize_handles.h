// The four handles on the corners of a poster under the mouse, and the tag below it that gives its size.
#pragma once

#include <array>

#include "decorator/placement/poster_resizer.h"

namespace pimlet {

class EditorCamera;
class Label;
class Widget;

class ResizeHandles {
public:
    ResizeHandles(SceneObject& root, const RoomEditor& editor, PosterResizer& resizer, const EditorCamera& camera);

    // False when no handle is under the mouse.
    bool TryBeginHandleResize();
    // With the mouse's position while it is free to point into the room.
    void Update(std::optional<Vec2> mouse);

private:
    using Corners = std::array<Vec2, PosterResizer::CORNER_COUNT>; // in canvas units

    // A poster that hangs, or the ghost of the one in hand.
    struct Poster {
        const PieceKind* kind;
        Vec3 position;
        Quat rotation;
        float scale;
    };

    std::optional<Poster> DescribedPoster() const;
    std::optional<Corners> TryGetHandleScreenCorners(const std::optional<Poster>& poster) const;
    std::optional<int> GetHandleAt(Vec2 pointer) const;
    void UpdateTarget(std::optional<Vec2> mouse);
    void UpdateSizeTag(const Poster& poster, const Corners& corners);

    const RoomEditor& m_editor;
    PosterResizer& m_resizer;
    const EditorCamera& m_camera;
    std::array<Ref<Widget>, PosterResizer::CORNER_COUNT> m_handles;
    Ref<Widget> m_sizeTag;
    Ref<Label> m_sizeTagText;
    std::optional<PlacedPiece> m_handleTarget;
    std::optional<int> m_hotHandle;
};

} // namespace pimlet
