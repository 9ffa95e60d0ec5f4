// Two capsules whose cores are parallel lines, spheres among them: what characters are to one another. Worked out in
// closed form, such a pair costs a small part of what the general solver takes, and a crowd is mostly such pairs.
#pragma once

#include <optional>

#include "engine/physics/geometry/solid.h"

namespace pimlet {

// Whether both are capsules or spheres (no box, no mesh) and their cores are parallel.
bool AreParallelCapsules(const Solid& first, const Solid& second);

// The same as SweepSolid and SolidsOverlap give for such a pair.
std::optional<SurfaceHit> SweepParallelCapsules(const Solid& moving, Vec3 direction, float distance,
                                                const Solid& obstacle);
bool ParallelCapsulesOverlap(const Solid& first, const Solid& second);

} // namespace pimlet
