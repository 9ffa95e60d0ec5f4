// How the ball leaves a player who runs into it or kicks it. A client applies these rules to its own avatar, and the
// server to bots.
#pragma once

#include <optional>

#include "minigames/football/rules/football_arena.h"

namespace pimlet {

struct FootballPlayerBody {
    Vec3 Feet{};
    Vec3 Velocity{};
    Vec3 Facing = RIGHT;
    float Radius = 0.35f;
    float Height = 1.8f;
    bool Crouching = false;
    bool Grounded = true;
};

struct FootballAim {
    Vec3 Direction = RIGHT;
    float Elevation = 0; // degrees
};

// The ball as a touch or a kick leaves it.
struct FootballPlay {
    FootballBallState State;
    FootballTouchKind Kind;
};

class FootballTouch {
public:
    static constexpr float FOOT_REACH = 0.08f;
    static constexpr float FRONT_REACH = 0.18f; // more in front of a runner
    static constexpr float KICK_REACH = 1.5f;
    static constexpr float KICK_MAX_HEIGHT = 2.2f;
    static constexpr float PASS_SPEED = 10;
    static constexpr float SHOT_SPEED = 25;
    static constexpr float SHOT_POWER = 0.35f; // a weaker kick is a pass
    static constexpr float MAX_BALL_SPEED = 34;
    static constexpr float DRIBBLE_SPEED_FACTOR = 1;
    static constexpr float DRIBBLE_EXTRA_SPEED = 1.5f;
    static constexpr float DRIBBLE_LOOK_AHEAD = 3.5f;
    static constexpr float DRIBBLE_MIN_PLAYER_SPEED = 1;
    static constexpr float DRIBBLE_MAX_INCOMING_SPEED = 12;
    static constexpr float BLOCK_RESTITUTION = 0.35f;
    static constexpr float HEADER_RESTITUTION = 0.55f;
    static constexpr float HEADER_FORWARD_BOOST = 3.5f;
    static constexpr float HEADER_UP_BOOST = 1.5f;

    // Empty when the body does not meet the ball.
    static std::optional<FootballPlay> TryTouch(const FootballArena& arena, const FootballPlayerBody& body,
                                                const FootballBallState& ball);
    static bool CanKick(const FootballPlayerBody& body, const FootballBallState& ball);
    // The power runs from 0 to 1.
    static FootballPlay Kick(const FootballArena& arena, const FootballPlayerBody& body, const FootballBallState& ball,
                             FootballAim aim, float power);

    // The level direction of a vector, or of the fallback if it has none.
    static Vec3 Horizontal(Vec3 vector, Vec3 fallback);
    // Where the ball is just clear of a contact.
    static Vec3 Separate(const FootballArena& arena, Vec3 point, Vec3 normal, float contact);
    static Vec3 ClosestPointOnSegment(Vec3 from, Vec3 to, Vec3 point);
};

} // namespace pimlet
