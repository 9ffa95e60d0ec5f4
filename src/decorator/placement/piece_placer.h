// Finds where the held piece goes for a pointer's ray: on a surface, the floor or a wall, inside the room and out of
// its walls, with the grabbed point under the pointer.
#pragma once

#include "decorator/placement/magnet.h"

namespace pimlet {

class PiecePlacer {
public:
    explicit PiecePlacer(const EditedRoom& room) : m_room(room), m_magnet(room) {}

    // Sets the piece's ghost, its snap lines and its validity.
    void UpdateGhost(HeldPiece& held, const Ray& ray, const RoomSight& sight);
    // Decides the validity again for the ghost where it stands.
    void Judge(HeldPiece& held) const;

    // Whether the room would leave a piece at this spot, rather than slide it away.
    bool IsClearOfShell(const HeldPiece& held, const PieceSpot& spot) const;

private:
    struct Attempt {
        PieceSpot spot;
        Vec3 drift;
        SnapLines snap;
        bool stuck = false; // too deep in the shell to be pushed out
    };

    struct Request {
        HeldPiece& held;
        const Ray& ray;
        const RoomSight& sight;
    };

    std::optional<Attempt> TryPlaceOnFloor(const Request& request);
    std::optional<Attempt> TryPlaceOn(const Request& request, Collider& surface, float height);
    std::optional<Attempt> TryHoldAt(const Request& request, float height, Collider* support);
    bool IsSurfaceFor(const HeldPiece& held, const PhysicsHit& hit) const;

    std::optional<Attempt> TryPlaceOnWall(const Request& request);
    std::optional<HeldPiece::Wall> FindWall(const Request& request) const;
    std::optional<HeldPiece::Wall> TryFindFacingWall(const RoomSight& sight) const;

    Attempt Settle(const Request& request, PieceSpot spot, Vec3 wanted);
    Vec3 ClampToRoom(const HeldPiece& held, const PieceSpot& spot) const;
    // How far the shell pushes a piece at this spot.
    Vec3 PushOutOfShell(const HeldPiece& held, const PieceSpot& spot) const;

    const EditedRoom& m_room;
    Magnet m_magnet;
};

} // namespace pimlet
