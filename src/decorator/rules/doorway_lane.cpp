/*
 * Works out a strip of floor that has to stay clear and tests furniture boxes against it. Leading
 * picks the nearest door marker, if one is close enough, and lays the strip from there past the
 * arrival spot, cut to the room. IsBlockedBy compares the strip with a piece's footprint as two
 * turned rectangles, after Concerns has let flat pieces through.
 */
#include "decorator/rules/doorway_lane.h"

namespace pimlet {
namespace {

constexpr float DOORWAY_BEHIND_MARKER = 0.5f;
constexpr float DOORWAY_PAST_ARRIVAL = 0.4f;
constexpr float DOORWAY_MAX_MARKER_DISTANCE = 3;
constexpr float DOORWAY_TOLERANCE = 0.02f;
constexpr float DOORWAY_FLAT_HEIGHT = 0.1f;
constexpr float SAME_SPOT = 0.01f;
constexpr float MIN_SIZE = 0.02f;

const DoorwayLane::Spot* NearestDoor(Vec3 arrival, std::span<const DoorwayLane::Spot> doors) {
    const DoorwayLane::Spot* nearest = nullptr;
    float least = DOORWAY_MAX_MARKER_DISTANCE;
    for (const DoorwayLane::Spot& door : doors) {
        const float distance = glm::length(Horizontal(door.position - arrival));
        // A door at exactly 3 m is already too far, and of two equally near doors the first wins.
        if (distance >= least) continue;
        least = distance;
        nearest = &door;
    }
    return nearest;
}

} // namespace

DoorwayLane DoorwayLane::Leading(const Spot& arrival, std::span<const Spot> doors, const Bounds& room) {
    Vec3 axis = Normalized(Horizontal(arrival.forward));
    Vec3 start = arrival.position - axis * DOORWAY_PAST_ARRIVAL;
    if (const Spot* door = NearestDoor(arrival.position, doors)) {
        const Vec3 way = Horizontal(arrival.position - door->position);
        // A marker on the arrival spot itself gives no usable direction, so the door's own forward
        // takes over.
        axis = Normalized(glm::length(way) < SAME_SPOT ? Horizontal(door->forward) : way);
        start = door->position - axis * DOORWAY_BEHIND_MARKER;
    }
    const Vec3 from = Horizontal(room.ClosestPoint(start));
    // With the door 1 m from the arrival spot and no wall in the way, the strip is 0.5 + 1 + 0.4 =
    // 1.9 m long.
    const Vec3 to = Horizontal(room.ClosestPoint(arrival.position + axis * DOORWAY_PAST_ARRIVAL));
    return {(from + to) * 0.5f + UP * arrival.position.y, axis, glm::distance(from, to) / 2};
}

bool DoorwayLane::Concerns(const PieceBox& box) {
    return box.size.y >= DOORWAY_FLAT_HEIGHT;
}

bool DoorwayLane::IsBlockedBy(const PieceBox& box, Vec3 position, float yaw) const {
    if (!Concerns(box)) return false;
    // Taking 0.02 off each side lets a piece touch the lane or reach that little into it. A side
    // of 0.03 would turn negative, so none goes below 0.02.
    const PieceBox piece{box.center, glm::max(box.size - 2 * DOORWAY_TOLERANCE, Vec3{MIN_SIZE})};
    const PieceBox lane{{}, {2 * HalfWidth, 0, 2 * HalfLength}};
    const Vec3 apart = piece.GetFootprintCenter(position, yaw) - Center;
    const float laneYaw = YawOf(Axis);

    // Two rectangles overlap unless one of their four axes separates them.
    for (const float heading : {yaw, yaw + 90, laneYaw, laneYaw + 90}) {
        const Vec3 axis = FromYaw(heading) * FORWARD;
        if (std::abs(glm::dot(apart, axis)) > piece.Reach(yaw, axis) + lane.Reach(laneYaw, axis)) return false;
    }
    return true;
}

} // namespace pimlet
