// Finds places for dancers on square rings round a centre.
#pragma once

#include <vector>

#include "engine/base/math.h"

namespace pimlet {

// Inner rings fill first, and a ring that is not needed whole is used evenly. A spot needs level ground, room to stand
// and no wall between it and the centre, so there may be fewer than were asked for.
std::vector<Vec3> BuildDanceSpots(Vec3 center, Quat facing, int count);

} // namespace pimlet
