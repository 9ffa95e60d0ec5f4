// The choreography: where each move points a fixture at a given moment.
#pragma once

#include "events/concert/show/concert_look.h"
#include "events/concert/show/stage_layout.h"

namespace pimlet {

struct MoveContext {
    const StageLayout& stage;
    float motionBeat = 0;
    uint32_t seed = 0;
    Vec3 focus; // in the world
};

void AimFixture(ConcertFixture& fixture, GroupLook::Move move, const MoveContext& context);

// The fixture's place on the ring that all beams form round the focus at a drop.
Vec3 GetDropTarget(const ConcertFixture& fixture, const MoveContext& context);

// Spreads the follow spots evenly over a group. -1 for a fixture that follows nobody.
int GetFollowedDancer(int index, int groupSize, int followers);

} // namespace pimlet
