// Finds places for bots to stand: for dancers on square rings round a centre.
#pragma once

#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/layer.h"

namespace pimlet {

// The floor at `position` where a bot fits: level enough, no wall between it and the centre, and room to stand among
// colliders of those layers.
std::optional<Vec3> FindRoomToStand(Vec3 center, Vec3 position, LayerMask obstacleLayers);

// Inner rings fill first, and a ring that is not needed whole is used evenly. A spot needs level ground, room to stand
// and no wall between it and the centre, so there may be fewer than were asked for.
std::vector<Vec3> BuildDanceSpots(Vec3 center, Quat facing, int count);

} // namespace pimlet
