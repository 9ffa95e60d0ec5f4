// How the big screen counts the answer time down: in numbers, and for the last moments in dots.
#pragma once

#include <string>

#include "engine/base/math.h"

namespace pimlet {

struct QuizCountdown {
    float remaining;
    float dotSequenceDuration;

    std::string Text() const {
        if (remaining > dotSequenceDuration) return std::to_string(CeilToInt(remaining - dotSequenceDuration));
        const int thirdsGone = FloorToInt((dotSequenceDuration - remaining) / (dotSequenceDuration / 3));
        return std::string(std::clamp(thirdsGone, 0, 2) + 1, '.');
    }

    // 1 as a new number appears, and quickly back to 0.
    float Pop() const {
        return remaining > dotSequenceDuration ? std::pow(Repeat(remaining - dotSequenceDuration, 1), 4.0f) : 0;
    }
};

} // namespace pimlet
