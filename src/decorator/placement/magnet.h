// Pulls the held piece onto nearby lines: flush with a neighbour, in line with its edges or middle, or against a wall.
// The snapper ranks the lines; the magnet tells it what is near, and takes the best that leave the piece free.
#pragma once

#include "decorator/placement/edited_room.h"
#include "decorator/placement/held_piece.h"

namespace pimlet {

// How the owner is looking at the room.
struct RoomSight {
    Vec3 eye;
    Quat rotation;
    float fieldOfView = 60;
    bool mouse = true;          // a finger or a stick is less precise, and gets a stronger pull
    bool freePlacement = false; // no pull at all
};

class Magnet {
public:
    static constexpr float SAME_WALL_TOLERANCE = 0.35f;

    explicit Magnet(const EditedRoom& room) : m_room(room) {}

    // The same share of the view at every zoom.
    static float GetMagnetRadius(const RoomSight& sight, Vec3 position);
    static bool IsOnSameWall(const PlacedPiece& piece, const PieceSpot& spot);

    // Moves the spot. The lines in `held.snap`, those of the last placement, hold a little harder than new ones.
    SnapLines Pull(const HeldPiece& held, PieceSpot& spot, const RoomSight& sight);

private:
    SnapRect DescribeFloor(const HeldPiece& held, const PieceSpot& spot, Vec3 axisA, Vec3 axisB);
    SnapRect DescribeWall(const HeldPiece& held, const PieceSpot& spot, Vec3 axisA);
    void MeasureWallGaps(const Solid& solid, const PieceSpot& spot, Vec3 axisA, Vec3 axisB, float reachA);
    SnapLines PickValidSnap(const HeldPiece& held, PieceSpot& spot, Vec3 axisA, Vec3 axisB) const;

    const EditedRoom& m_room;
    PlacementSnapper m_snapper;
};

} // namespace pimlet
