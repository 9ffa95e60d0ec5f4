// Resizes posters: the one in hand by steps, or a hanging one by dragging a corner while the opposite corner stays put.
// Growth stops where there is no more room, and the size catches the height of a neighbour on the same wall.
#pragma once

#include "decorator/placement/room_editor.h"
#include "decorator/rules/size_steps.h"

namespace pimlet {

class PosterResizer : public Tracked {
public:
    static constexpr int CORNER_COUNT = 4;

    // Corners run bottom left, bottom right, top left, top right, along the poster's own axes.
    static Vec2 GetCornerSigns(int corner) { return {corner & 1 ? 1 : -1, corner & 2 ? 1 : -1}; }

    // An older server takes no scales, and then nothing can be resized.
    PosterResizer(RoomEditor& editor, bool scalesSupported);

    bool CanResize(const PieceKind& kind) const { return m_scalesSupported && kind.data->IsResizable() && kind.box; }
    bool IsHeldResizable() const { return m_editor.Held() && CanResize(*m_editor.Held()->kind); }
    // About the last change to the piece in hand.
    std::optional<SizeNote> Note() const { return m_note; }

    void StepHeldScale(int direction);
    void ResizeHeld(float target);

    // A second press on the same corner gives the poster its built size again.
    void BeginHandleResize(PlacedPiece poster, int corner);
    void UpdateHandleResize(const Ray& ray);
    void EndHandleResize();
    std::optional<int> DraggedCorner() const { return m_editor.m_resizing ? std::optional(m_corner) : std::nullopt; }

private:
    HeldPiece& Held() const { return *m_editor.m_held; }
    void Resize(float target);
    void ResizeOrMatch(float target, std::optional<float> match);
    bool TryScale(float scale);
    void KeepFittingPose(float scale, HeldPiece fitting, const HeldPiece& start);
    bool ApplyPinnedScale();
    std::optional<float> TryGetMatchingScale(float from, float to, float aim) const;

    RoomEditor& m_editor;
    const bool m_scalesSupported;
    std::optional<SizeNote> m_note;
    int m_corner = -1;
    std::optional<double> m_lastHandlePressTime;
    Vec3 m_resizePinned;
};

} // namespace pimlet
