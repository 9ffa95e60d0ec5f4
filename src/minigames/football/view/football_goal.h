// A goal as the server announces it, and how the two sides are shown. Goal 0 is blue's own, so a ball in it scores
// for red.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/color.h"

namespace pimlet {

struct FootballSides {
    static constexpr Color BLUE{0.33f, 0.62f, 1, 1};
    static constexpr Color RED{1, 0.36f, 0.36f, 1};
    static constexpr const char* BLUE_NAME = "BLUE";
    static constexpr const char* RED_NAME = "RED";

    static std::string BlueName();
    static std::string RedName();
};

struct FootballGoal {
    uint8_t goalIndex = 0;
    std::string scorerName; // empty when the scorer has left
    uint8_t blue = 0;
    uint8_t red = 0;
    bool win = false;

    void Serialize(auto& wire) { wire(goalIndex, scorerName, blue, red, win); }

    Color GetScoringColor() const { return goalIndex != 0 ? FootballSides::BLUE : FootballSides::RED; }
    std::string GetScoringName() const { return goalIndex != 0 ? FootballSides::BlueName() : FootballSides::RedName(); }
    // "GOAL!", or who has won.
    std::string Title() const;
    // The scorer's name, safe to put in rich text.
    std::string ScorerText() const;
};

} // namespace pimlet
