// The keys that stamp one authored object out many times: ring, row, grid, spots and scatter.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/content/node.h"

namespace pimlet {

// Where one copy goes, relative to the object's own `at` and `turn`.
struct RepeatSlot {
    Vec3 offset;
    Quat turn;
    float scale = 1;
};

// A `row` or `grid` with neither a count nor a step is no repeat, but a layout of the canvas.
bool IsRepeat(const Node& entry);

// One slot for an object without a repeat key. Several keys multiply.
std::vector<RepeatSlot> ReadRepeats(const Node& object);

} // namespace pimlet
