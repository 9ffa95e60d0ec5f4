/*
 * Works out where the ball starts and how fast when a body meets it or a player kicks it. Nothing
 * is stored here; the caller gets a play and decides what to do with it. TryTouch measures the
 * ball against the upright axis of the body and lets Contact choose between header, trap, dribble
 * and block. Kick takes its direction from the aim instead. Both limit the speed and place the
 * ball clear of the body.
 */
#include "minigames/football/rules/football_touch.h"

namespace pimlet {
namespace {

constexpr float HEAD_SHARE = 0.62f; // of the height: above it, the ball is headed
constexpr float DEEP_CONTACT = 0.7f;
constexpr float RUN_UP_SHARE = 0.35f;

// A body that has met the ball, and the ways in which it can send it on.
struct Contact {
    const FootballPlayerBody& body;
    const FootballBallState& ball;
    Vec3 normal; // from the body to the ball
    bool isBallOnGround;

    Vec3 Relative() const { return ball.Velocity - body.Velocity; }
    // Positive while the two are closing in, whichever of them is moving.
    float Approach() const { return -glm::dot(normal, Relative()); }
    Vec3 Away() const { return FootballTouch::Horizontal(normal, body.Facing); }
    float RunSpeed() const { return glm::length(Horizontal(body.Velocity)); }
    Vec3 RunDirection() const { return Normalized(Horizontal(body.Velocity)); }
    bool IsRunning() const { return RunSpeed() > FootballTouch::DRIBBLE_MIN_PLAYER_SPEED; }
    float BallHeight() const { return ball.Position.y - body.Feet.y; }

    Vec3 Rebound(float restitution) const {
        // A ball that meets a standing body at 10 with a restitution of 0.5 gets 10 * 1.5 added
        // along the normal and leaves at 5. One that is already parting keeps its velocity.
        return ball.Velocity + normal * std::max(Approach(), 0.0f) * (1 + restitution);
    }

    Vec3 Header() const {
        const Vec3 velocity = Rebound(FootballTouch::HEADER_RESTITUTION);
        // Still counts as a jump just past its peak, until the body falls at 2 or faster.
        const bool isJumping = !body.Grounded && body.Velocity.y > -2;
        if (!isJumping) return velocity;
        return velocity + body.Facing * FootballTouch::HEADER_FORWARD_BOOST + UP * FootballTouch::HEADER_UP_BOOST;
    }

    Vec3 Trap() const {
        // The ball takes on the body's velocity, keeps a tenth of its own relative to it and gets
        // a small push outwards. Any upward speed is removed below.
        Vec3 velocity = body.Velocity + 0.1f * Relative() + 0.3f * Away();
        velocity.y = isBallOnGround ? 0 : std::min(velocity.y, 0.0f);
        return velocity;
    }

    // Aiming at a point ahead of the runner draws a glancing ball back into their path.
    Vec3 Dribble() const {
        const Vec3 run = RunDirection();
        const Vec3 target = Horizontal(body.Feet + run * FootballTouch::DRIBBLE_LOOK_AHEAD - ball.Position);
        Vec3 aim = LengthSq(target) > 1e-4f ? glm::normalize(target) : run;
        // A target more than 60 degrees off the run, such as when the ball is far to the side,
        // would send it across the runner, so the run itself is used.
        if (glm::dot(run, aim) < 0.5f) aim = run;
        const float pace = RunSpeed() * FootballTouch::DRIBBLE_SPEED_FACTOR + FootballTouch::DRIBBLE_EXTRA_SPEED;
        const float rise = isBallOnGround ? 0 : std::max(0.4f * ball.Velocity.y, 0.0f);
        // The ball is never slowed along the aim if it already moves faster than the pace.
        return aim * std::max(pace, glm::dot(aim, ball.Velocity)) + UP * rise;
    }

    Vec3 Block() const {
        const Vec3 velocity = Rebound(FootballTouch::BLOCK_RESTITUTION);
        // Takes 40% off the sliding along the contact plane, measured relative to the body, and
        // leaves the rebound itself alone.
        return velocity - 0.4f * ProjectOnPlane(velocity - body.Velocity, normal);
    }

    std::pair<FootballTouchKind, Vec3> Outcome() const {
        // The order matters: height comes first, so a crouching player still heads a high ball.
        // For a body 1.8 tall that means above 1.116.
        if (BallHeight() > HEAD_SHARE * body.Height) return {FootballTouchKind::Header, Header()};
        if (body.Crouching) return {FootballTouchKind::Trap, Trap()};
        if (IsRunning() && Approach() < FootballTouch::DRIBBLE_MAX_INCOMING_SPEED) {
            return {FootballTouchKind::Dribble, Dribble()};
        }
        return {FootballTouchKind::Block, Block()};
    }
};

Vec3 ClosestOnAxis(const FootballPlayerBody& body, Vec3 point) {
    // For a body lower than two radii the axis shrinks to a single point instead of turning upside
    // down.
    const float top = std::max(body.Radius, body.Height - body.Radius);
    return FootballTouch::ClosestPointOnSegment(body.Feet + UP * body.Radius, body.Feet + UP * top, point);
}

} // namespace

std::optional<FootballPlay> FootballTouch::TryTouch(const FootballArena& arena, const FootballPlayerBody& body,
                                                    const FootballBallState& ball) {
    const Vec3 closest = ClosestOnAxis(body, ball.Position);
    const float distance = glm::distance(ball.Position, closest);
    const Contact contact{.body = body,
                          .ball = ball,
                          .normal = distance > 1e-4f ? (ball.Position - closest) / distance : body.Facing,
                          .isBallOnGround = ball.Position.y <= arena.RestHeight() + 0.02f};

    float reach = arena.BallRadius + body.Radius + FOOT_REACH;
    if (contact.IsRunning() && contact.BallHeight() < body.Height / 2) {
        // The extra reach is full straight ahead of the run and fades to nothing at the sides and
        // behind.
        reach += FRONT_REACH * std::max(0.0f, glm::dot(contact.Away(), contact.RunDirection()));
    }
    if (distance >= reach) return std::nullopt;
    // In the outer part of the reach only an approaching ball is touched. With a reach of 1, a
    // ball at 0.8 that rolls away is let go, while one at 0.6 is played regardless.
    if (distance >= DEEP_CONTACT * reach && contact.Approach() <= 0) return std::nullopt;

    const auto [kind, velocity] = contact.Outcome();
    return FootballPlay{{Separate(arena, closest, contact.normal, reach), ClampLength(velocity, MAX_BALL_SPEED)}, kind};
}

bool FootballTouch::CanKick(const FootballPlayerBody& body, const FootballBallState& ball) {
    // The reach is an upright cylinder around the feet, so height does not use up any of the
    // horizontal distance.
    const Vec3 offset = ball.Position - body.Feet;
    return LengthSq(pimlet::Horizontal(offset)) <= KICK_REACH * KICK_REACH && offset.y > -0.3f &&
           offset.y < KICK_MAX_HEIGHT;
}

FootballPlay FootballTouch::Kick(const FootballArena& arena, const FootballPlayerBody& body,
                                 const FootballBallState& ball, FootballAim aim, float power) {
    const Vec3 direction = Horizontal(aim.Direction, body.Facing);
    const Vec3 launch = direction * std::cos(Radians(aim.Elevation)) + UP * std::sin(Radians(aim.Elevation));
    // Only speed towards the kick counts: running at 6 straight along it adds 2.1, and running
    // away from it takes nothing off.
    const float runUp = RUN_UP_SHARE * std::max(0.0f, glm::dot(direction, body.Velocity));
    const Vec3 velocity = ClampLength(launch * (Lerp(PASS_SPEED, SHOT_SPEED, power) + runUp), MAX_BALL_SPEED);

    Vec3 position = arena.AboveFloor(ball.Position);
    const Vec3 closest = ClosestOnAxis(body, position);
    const float distanceSq = DistanceSq(position, closest), contact = body.Radius + arena.BallRadius + 0.02f;
    // A ball that overlaps the body is moved out first. If its centre lies on the axis there is no
    // normal to use, so it goes out along the kick.
    if (distanceSq < contact * contact) {
        position = Separate(arena, closest, distanceSq > 1e-8f ? Normalized(position - closest) : direction, contact);
    }
    // SHOT_POWER decides only the kind; the speed rises evenly with power across it.
    return {{position, velocity}, power < SHOT_POWER ? FootballTouchKind::Pass : FootballTouchKind::Shot};
}

Vec3 FootballTouch::Horizontal(Vec3 vector, Vec3 fallback) {
    // Vectors shorter than 0.001 are passed over, and RIGHT stands in when both are, so the result
    // has length 1 and no zero vector is normalized.
    for (const Vec3& level : {pimlet::Horizontal(vector), pimlet::Horizontal(fallback)}) {
        if (LengthSq(level) > 1e-6f) return glm::normalize(level);
    }
    return RIGHT;
}

Vec3 FootballTouch::Separate(const FootballArena& arena, Vec3 point, Vec3 normal, float contact) {
    // The extra 0.01 keeps the ball from sitting exactly at the contact distance.
    return arena.AboveFloor(point + normal * (contact + 0.01f));
}

Vec3 FootballTouch::ClosestPointOnSegment(Vec3 from, Vec3 to, Vec3 point) {
    const float lengthSq = DistanceSq(from, to);
    // A segment without length returns its start, which avoids a division by zero. From y = 0.3 to
    // 1.5, a point at 0.9 gives a share of 0.5.
    return lengthSq < 1e-8f ? from : Lerp(from, to, glm::dot(point - from, to - from) / lengthSq);
}

} // namespace pimlet
