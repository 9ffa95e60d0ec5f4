// The values that describe the ball. Like everything in this folder they are in the pitch's own frame: x from goal to
// goal, y up and z across.
#pragma once

#include <cstdint>
#include <limits>

#include "core/messages/mini_game_messages.h"
#include "engine/base/math.h"

namespace pimlet {

struct FootballBallState {
    Vec3 Position;
    Vec3 Velocity;

    bool IsValid() const {
        return std::isfinite(Position.x + Position.y + Position.z + Velocity.x + Velocity.y + Velocity.z);
    }
};

enum class FootballImpact : uint8_t { None, Floor, Wall, Post, Net };

// The hardest contact of one step.
struct FootballHit {
    FootballImpact Impact = FootballImpact::None;
    float Speed = 0;

    void Track(FootballImpact impact, float speed) {
        if (speed > Speed) *this = {impact, speed};
    }
};

constexpr bool IsPlayerTouch(FootballTouchKind kind) {
    return kind >= FootballTouchKind::Dribble && kind <= FootballTouchKind::Shot;
}

// The start of a trajectory. Only these cross the network: every peer works out the same flight from them.
struct FootballKeyframe {
    static constexpr int32_t NO_TOUCHER = std::numeric_limits<int32_t>::min();

    uint32_t Seq = 0; // given by the server as it broadcasts
    double Time = 0;
    FootballBallState State{};
    int32_t ToucherId = NO_TOUCHER;
    uint16_t ToucherSeq = 0; // the toucher's own count
    FootballTouchKind Kind = FootballTouchKind::None;

    void Serialize(auto& wire) { wire(Seq, Time, State.Position, State.Velocity, ToucherId, ToucherSeq, Kind); }
};

} // namespace pimlet
