// How often a distant thing's look is brought up to date. In a quiet view that is every frame. In a crowd, where nobody
// can follow each figure and label, the farther ones wait a few frames.
#pragma once

#include <algorithm>
#include <cstddef>

namespace pimlet {

// Seconds between two updates, for one of `crowd` things in view.
inline float CrowdInterval(float distance, size_t crowd) {
    constexpr float ALWAYS_FRESH_DISTANCE = 10, SECONDS_PER_METRE = 0.003f, LONGEST = 0.1f;
    constexpr float FULL_CROWD = 150;
    if (distance < ALWAYS_FRESH_DISTANCE) return 0;
    return std::min(distance * SECONDS_PER_METRE, LONGEST) * std::min(crowd / FULL_CROWD, 1.0f);
}

} // namespace pimlet
