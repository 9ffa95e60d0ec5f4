// The achievements by number. The numbers index the saved flags, so they never change.
#pragma once

#include <cstdint>

namespace pimlet {

enum class AchievementId : int32_t {
    NONE = -1,
    HIDDEN_TABBO_ARC,
    VERY_SECRET_PLACE,
    ISOLATED_BUILDING,
    HIGH_JUMP,
    NOT_SO_SECRET_PLACE,
    DANCING_EVENT,
    HIGHEST,
    PRISON,
    SOCCER_GOAL,
    SOCIAL_BUTTERFLY,
    QUIET_PLACE,
    TAUNT_ARCHER,
    ESCAPE_PIMLET,
    SWORD_RAIL,
    UNREACHABLE_TABBO,
    RACE1,
    RACE2,
    MULTI_RACE,
    FREE_PIMLET,
    RACE3,
    ALL_POLLS,
    TUTORIAL,
    PIMLET_TOWER,
    TRACE_ON,
    END_OF_BRIDGE,
    ECCLESIASTICAL_VISIT,
    TO_THE_MOON,
    CROWD_50,
    CROWD_100,
    NOT_SO_DEAD_TABBO,
    ONLY_UP,
    SMARTEST_SWORD,
    AURA_FARMER,
    OUT_OF_BOUNDS,
    PUMPKIN_HEAD,
    COUNT,
};

} // namespace pimlet
