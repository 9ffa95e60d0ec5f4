// An arena with its goal lines set, for the tests of football's rules.
#pragma once

#include "minigames/football/rules/football_arena.h"

namespace pimlet {

inline constexpr float GOAL_LINE = 16;
inline constexpr Vec3 CENTRE_SPOT{0, 0.3f, 0};

inline FootballArena TestArena() {
    FootballArena arena;
    arena.Goals[0].LineX = -GOAL_LINE;
    arena.Goals[1].LineX = GOAL_LINE;
    return arena;
}

} // namespace pimlet
