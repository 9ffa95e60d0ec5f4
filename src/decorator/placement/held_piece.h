// The piece in the owner's hand: how it is held, and where its ghost stands. In the room's own space.
#pragma once

#include "decorator/placement/piece_kinds.h"
#include "engine/physics/collider.h"

namespace pimlet {

enum class BlockReason : int32_t { None, Doorway, Outside, Wall, Piece, NoWall };

struct Blockage {
    BlockReason reason = BlockReason::None;
    int pieceIndex = -1; // of the piece that is in the way

    explicit operator bool() const { return reason != BlockReason::None; }
    bool operator==(const Blockage&) const = default;
};

// A place for the held piece.
struct PieceSpot {
    Vec3 position;
    float yaw = 0;
    Ref<Collider> support; // the surface that it stands on, or its wall; none for the floor
};

// The lines that the magnet pulled the piece onto.
struct SnapLines {
    SnapCandidate a, b;
    Vec3 axisA; // lines hold on only while this stays the same
};

struct HeldPiece {
    struct Wall {
        Vec3 point;
        Vec3 normal; // level, and into the room
        Ref<Collider> collider;
    };

    // From the point under the pointer to the piece's origin: level, or along the wall and up.
    struct Grip {
        Vec3 offset;
        float height = 0; // above a floor piece's base
        std::optional<Wall> wall;
        Ref<Collider> lastSupport;
        float lastSupportY = 0;
    };

    bool IsWallPiece() const { return kind->IsWallPiece(); }
    Vec3 HeldScaleVector() const { return {scale, scale, 1}; }
    // Only for a kind that has a box.
    PieceBox Box() const { return kind->box->Scaled(HeldScaleVector()); }
    Quat GetGhostRotation(float ghostYaw) const { return FromEuler(0, ghostYaw, IsWallPiece() ? roll : 0); }
    bool HeldFits() const { return ghost && ghostValid; }

    const PieceKind* kind = nullptr;
    float yaw = 0;
    float roll = 0;
    float scale = 1;
    Grip grip;
    bool nudging = false;

    std::optional<PieceSpot> ghost; // none while it is hidden
    bool ghostValid = false;
    Blockage blockage;
    SnapLines snap;
    Vec3 drift; // how far walls and the magnet took the ghost from where the grip would have it
};

} // namespace pimlet
