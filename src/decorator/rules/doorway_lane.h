// The strip of floor from a door to where people arrive, which furniture must leave free. In the room's own space.
#pragma once

#include <span>

#include "decorator/rules/piece_box.h"

namespace pimlet {

struct DoorwayLane {
    static constexpr float DOORWAY_HALF_WIDTH = 0.55f;

    struct Spot {
        Vec3 position;
        Vec3 forward = FORWARD;
    };

    // From the nearest of the doors, or just round the arrival spot when none is near.
    static DoorwayLane Leading(const Spot& arrival, std::span<const Spot> doors, const Bounds& room);

    // A rug may lie in a lane.
    static bool Concerns(const PieceBox& box);
    bool IsBlockedBy(const PieceBox& box, Vec3 position, float yaw) const;

    Vec3 Center; // at the height of the floor
    Vec3 Axis;   // from the door into the room
    float HalfLength = 0;
    float HalfWidth = DOORWAY_HALF_WIDTH;
};

} // namespace pimlet
