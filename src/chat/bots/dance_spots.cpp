/*
 * Tests single places for room to stand, and builds dance formations from those that pass.
 * BuildDanceSpots works outwards ring by ring until it has enough spots or runs out of rings.
 */
#include "chat/bots/dance_spots.h"

#include "engine/physics/physics.h"

namespace pimlet {
namespace {

constexpr float DANCE_SPACING = 2;
constexpr int DANCE_MAX_RINGS = 10;
constexpr float DANCE_MAX_STEP = 1.5f;
constexpr float DANCE_MIN_FLOOR_NORMAL_Y = 0.7f;
constexpr float DANCER_RADIUS = 0.25f, DANCER_HEIGHT = 1.75f, FLOOR_CLEARANCE = 0.05f;

std::optional<Vec3> TryGetDanceSpot(Vec3 center, Vec3 position) {
    return FindRoomToStand(center, position, LayerMask::Named({"Default", "InvisibleWalls"}));
}

std::vector<Vec3> SpotsOnRing(Vec3 center, Quat facing, int ring) {
    std::vector<Vec3> spots;
    for (int edge = 0; edge < 4; ++edge) {
        for (int step = 0; step < 2 * ring; ++step) {
            // Each edge starts at its own corner and stops one cell before the next, so no corner
            // is used twice. Ring 1 has 4 * 2 = 8 cells, ring 2 has 16, listed in order round the
            // square.
            const IVec2 cells[] = {
                {step - ring, -ring}, {ring, step - ring}, {ring - step, ring}, {-ring, ring - step}};
            const Vec3 offset = Vec3(cells[edge].x, 0, cells[edge].y) * DANCE_SPACING;
            if (const auto spot = TryGetDanceSpot(center, center + facing * offset)) spots.push_back(*spot);
        }
    }
    return spots;
}

} // namespace

std::optional<Vec3> FindRoomToStand(Vec3 center, Vec3 position, LayerMask obstacleLayers) {
    const QueryFilter floors{LayerMask::Named({"Default"})};
    const QueryFilter walls{LayerMask::Named({"Default", "InvisibleWalls"})};
    // Raised by one unit, so that the floor itself does not count as a wall.
    if (Physics::Linecast(center + UP, position + UP, walls)) return std::nullopt;

    // The ray runs from 1.5 above to 1.5 below, so the floor may differ from the given height by
    // that much either way.
    const auto floor = Physics::Raycast(position + UP * DANCE_MAX_STEP, -UP, 2 * DANCE_MAX_STEP, floors);
    if (!floor || floor->normal.y < DANCE_MIN_FLOOR_NORMAL_Y) return std::nullopt;

    // The capsule starts just above the floor, which would otherwise count as an overlap, and is
    // shortened so that its top stays at 1.75.
    const Solid dancer =
        Solid::UprightCapsule(floor->point + UP * FLOOR_CLEARANCE, DANCER_RADIUS, DANCER_HEIGHT - FLOOR_CLEARANCE);
    return Physics::AnyOverlap(dancer, {obstacleLayers}) ? std::nullopt : std::optional(floor->point);
}

std::vector<Vec3> BuildDanceSpots(Vec3 center, Quat facing, int count) {
    std::vector<Vec3> spots;
    for (int ring = 1; ring <= DANCE_MAX_RINGS && std::ssize(spots) < count; ++ring) {
        const std::vector<Vec3> candidates = SpotsOnRing(center, facing, ring);
        const size_t needed = std::min(count - spots.size(), candidates.size());
        // Spreads the picks over the ring: 3 out of 8 candidates takes numbers 0, 2 and 5. With no
        // candidates the loop does not run, so nothing is divided by zero.
        for (size_t i = 0; i < needed; ++i) spots.push_back(candidates[i * candidates.size() / needed]);
    }
    return spots;
}

} // namespace pimlet
