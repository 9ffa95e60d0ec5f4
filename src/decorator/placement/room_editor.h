// What the owner can do to the room: take a piece in hand, move, turn and nudge it, put it down, copy, delete and undo.
// It knows no device and draws nothing. The controls call it, and the displays read it.
#pragma once

#include "decorator/placement/piece_placer.h"

namespace pimlet {

// A point of the screen, in pixels, and the ray through it in the room's own space.
struct RoomPointer {
    static constexpr float DRAG_START_DISTANCE = 6;

    bool HasLeft(Vec2 press) const { return glm::distance(screen, press) > DRAG_START_DISTANCE; }

    Vec2 screen;
    Ray ray;
};

// What has just happened, for the sounds and the messages.
enum class EditCue {
    Taken,
    Placed,
    PutBack,
    Deleted,
    Turned,
    Nudged,
    Snapped,
    Resized,
    Undone,
    Redone,
    Painted,
    Refused,
    HouseFull
};

class RoomEditor : public Tracked {
public:
    // Keeps the interior showing the draft.
    RoomEditor(HouseInterior& interior, LayoutDraft& draft, EditedRoom::IsHidden isHidden);

    const EditedRoom& Room() const { return m_room; }
    const LayoutDraft& Draft() const { return m_draft; }
    const std::optional<HeldPiece>& Held() const { return m_held; }
    bool IsHouseFull() const;
    bool CanUndo() const { return m_held || m_draft.CanUndo(); }
    bool CanRedo() const { return !m_held && m_draft.CanRedo(); }

    // None while a piece is in hand.
    const std::optional<PlacedPiece>& Hovered() const { return m_hovered; }
    void UpdateHover(const std::optional<RoomPointer>& pointer);
    // The middle of the ghost, or else of the hovered piece.
    std::optional<Vec3> FocusPoint() const;

    void Select(int16_t catalogId);
    bool TryPickUp(const RoomPointer& pointer);
    void CopyPieceAt(const RoomPointer& pointer);

    void UpdateGhost(const RoomPointer& pointer);
    void ClearBlocked();
    // By one step, which is finer with free placement.
    void Rotate(int direction);
    // Right and up, as the owner sees the room.
    void Nudge(IVec2 direction);

    // False when the piece stays in hand. With `keepOne`, another of its kind takes its place there.
    bool Place(bool keepOne = false);
    // A picked piece goes back where it was, and a new one is dropped.
    void PutBack();
    void DeleteHeld();
    void DeleteHovered();

    void Undo();
    void Redo();
    void SetFinish(RoomFinishes finish);
    void ResetToDefault(bool withFinishes);

    RoomSight Sight;
    Signal<EditCue> Cued;

private:
    friend class PosterResizer;

    struct PieceHit {
        PlacedPiece piece;
        Vec3 point;
    };

    std::optional<PieceHit> TryGetPieceAt(const RoomPointer& pointer) const;
    void Hold(const PlacedPiece& piece);
    void Lift(const PlacedPiece& piece);
    void SetGrabOffset(const PieceHit& hit, const Ray& ray);
    void RefreshHeldGhost();
    void EmptyHand();
    void DropHeld();
    void RefreshLayout();

    LayoutDraft& m_draft;
    EditedRoom m_room;
    PiecePlacer m_placer{m_room};
    std::optional<HeldPiece> m_held;
    std::optional<PlacedPiece> m_hovered;
    std::optional<RoomPointer> m_lastPointer;
    std::optional<Vec2> m_pickPointer; // until the pointer leaves it, a picked piece rests where it stood
    bool m_resizing = false;           // by a corner, which then alone moves the ghost
};

} // namespace pimlet
