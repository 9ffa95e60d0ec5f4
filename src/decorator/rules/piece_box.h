// The box that a piece of furniture takes up, and what it covers of a floor or a wall. A floor piece stands on its
// origin; a wall piece hangs by it, with z pointing out of the wall.
#pragma once

#include <optional>

#include "engine/base/bounds.h"
#include "housing/snapping/placement_snapper.h"

namespace pimlet {

struct PieceBox {
    Vec3 center;
    Vec3 size;

    PieceBox Scaled(Vec3 scale) const { return {center * scale, size * scale}; }
    PieceBox Trimmed(float bottom, float top) const;
    // The part that begins `clearance` in front of the wall.
    PieceBox GetFrontOfWallBox(float clearance) const;
    // Of the front face. Each sign is -1 or 1.
    Vec3 GetCornerOffset(Vec2 signs) const { return center + Vec3{signs, 1} * size * 0.5f; }

    Vec3 GetFootprintCenter(Vec3 position, float yaw) const { return position + FromYaw(yaw) * Horizontal(center); }
    // Half of the footprint's length along a level axis.
    float Reach(float yaw, Vec3 axis) const;
    Vec3 ClampFootprintToRoom(Vec3 position, float yaw, const Bounds& room) const;
    // Slides a wall piece until none of it is above, below or beside the room.
    Vec3 ClampOnWallToRoom(Vec3 position, Quat rotation, const Bounds& room) const;

    SnapRect GetFloorRect(Vec3 position, float yaw, Vec3 axisA, Vec3 axisB) const;
    // The second axis is up.
    SnapRect GetWallRect(Vec3 position, Quat rotation, Vec3 axisA) const;
};

// The level direction along a wall.
inline Vec3 AlongWall(Vec3 wallNormal) {
    return glm::cross(UP, wallNormal);
}

// Nothing when the ray runs along the plane or away from it.
std::optional<Vec3> MeetPlane(const Ray& ray, Vec3 point, Vec3 normal);

} // namespace pimlet
