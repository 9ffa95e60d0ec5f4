/*
 * Moves the ball by one fixed step in the pitch's frame and settles its collisions, each by
 * pushing the ball back to the surface and then changing its velocity. The box handles floor,
 * ceiling and side walls, and the goals handle the two ends, where the line is a wall except at
 * the mouth. The arena itself is never changed: a step reads only the arena and the ball, and
 * writes to the ball and the FootballHit. Whether a goal was scored is a separate question, asked
 * of a state through GetGoalScored.
 */
#include "minigames/football/rules/football_arena.h"

#include "engine/content/fields.h"
#include "minigames/football/rules/football_touch.h"

namespace pimlet {
namespace {

constexpr int X = 0, Y = 1, Z = 2;
constexpr float STOP_SPEED = 0.03f;
// Slack in front of a goal, beyond the reach of its posts, within which its collisions are still
// worked out.
constexpr float GOAL_REACH = 0.5f;

} // namespace

void FootballGoalShape::Describe(Fields& fields) {
    fields("lineX", LineX)("direction", Direction)("centerZ", CenterZ)("halfWidth", HalfWidth);
    fields("barY", BarY)("postRadius", PostRadius)("depth", Depth);
}

void FootballArena::Describe(Fields& fields) {
    fields("ballRadius", BallRadius)("floorY", FloorY)("ceilingY", CeilingY)("minZ", MinZ)("maxZ", MaxZ);
    fields("goals", Goals)("gravity", Gravity)("airDrag", AirDrag);
    fields("rollingDeceleration", RollingDeceleration)("rollingDrag", RollingDrag);
    fields("floorRestitution", FloorRestitution)("minBounceSpeed", MinBounceSpeed);
    fields("wallRestitution", WallRestitution)("postRestitution", PostRestitution);
    fields("netRestitution", NetRestitution)("netDrag", NetDrag)("netFriction", NetFriction);
}

// Velocity is updated before position, so the move already includes this step's gravity and drag.
// Collisions come after the move and correct where it ended.
FootballHit FootballArena::Step(FootballBallState& ball) const {
    if (IsRolling(ball)) {
        Roll(ball);
    } else {
        ball.Velocity.y -= STEP * Gravity;
        ball.Velocity *= 1 - STEP * AirDrag;
    }
    ball.Position += ball.Velocity * STEP;

    FootballHit hit;
    CollideBox(ball, hit);
    for (const FootballGoalShape& goal : Goals) CollideGoal(goal, ball, hit);
    return hit;
}

int FootballArena::GetGoalScored(const FootballBallState& ball) const {
    for (int index = 0; index < std::ssize(Goals); ++index) {
        // The whole ball must be over the line: with a radius of 0.3, a centre 0.25 behind is no
        // goal and 0.35 is.
        if (Goals[index].Behind(ball.Position) > BallRadius && IsWithinMouth(Goals[index], ball.Position)) return index;
    }
    return NO_GOAL;
}

bool FootballArena::Contains(Vec3 point, float margin) const {
    const auto& [blue, red] = Goals;
    // Depth is added on both sides of both lines, so the result does not depend on which way a
    // goal faces. Lines at -10 and 10 with a depth of 2 give -12 to 12, before the margin.
    const Vec3 low{std::min(blue.LineX - blue.Depth, red.LineX - red.Depth), FloorY, MinZ};
    const Vec3 high{std::max(blue.LineX + blue.Depth, red.LineX + red.Depth), CeilingY, MaxZ};
    return glm::all(glm::greaterThan(point, low - margin)) && glm::all(glm::lessThan(point, high + margin));
}

// Keeps the whole ball between the goal lines, unlike Contains, which takes in the goals. A point
// inside a net is therefore moved back onto the pitch.
Vec3 FootballArena::ClampToField(Vec3 point) const {
    const auto [west, east] = std::minmax(BlueGoal().LineX, RedGoal().LineX);
    return glm::clamp(point, Vec3{west, FloorY, MinZ} + BallRadius, Vec3{east, CeilingY, MaxZ} - BallRadius);
}

void FootballArena::Roll(FootballBallState& ball) const {
    ball.Position.y = RestHeight();
    ball.Velocity.y = 0;
    const float speed = glm::length(ball.Velocity);
    const float braked = speed - STEP * (RollingDeceleration + RollingDrag * speed);
    // A ball that is almost still is stopped outright, which ends the roll and also keeps a speed
    // of zero from being divided by. Otherwise only the length changes and not the direction.
    ball.Velocity = braked <= STOP_SPEED ? Vec3{} : ball.Velocity * (braked / speed);
}

void FootballArena::CollideBox(FootballBallState& ball, FootballHit& hit) const {
    auto& [position, velocity] = ball;
    if (position.y < RestHeight()) {
        position.y = RestHeight();
        // A ball that is already rising is lifted out of the floor but keeps its speed, or it
        // would be turned back down.
        if (velocity.y < 0) {
            hit.Track(FootballImpact::Floor, -velocity.y);
            const float bounce = -velocity.y * FloorRestitution;
            // Small bounces are cut to nothing so that the ball settles. At a restitution of 0.6,
            // landing at 5 leaves 3, which stays only if it is not below MinBounceSpeed.
            velocity.y = bounce < MinBounceSpeed ? 0 : bounce;
        }
    }
    if (position.y > CeilingY - BallRadius) {
        position.y = CeilingY - BallRadius;
        // The ceiling turns the ball back without recording an impact.
        if (velocity.y > 0) velocity.y *= -WallRestitution;
    }
    if (position.z < MinZ + BallRadius) {
        position.z = MinZ + BallRadius;
        BounceOffWall(velocity.z, -1, hit);
    } else if (position.z > MaxZ - BallRadius) {
        position.z = MaxZ - BallRadius;
        BounceOffWall(velocity.z, 1, hit);
    }
}

void FootballArena::CollideGoal(const FootballGoalShape& goal, FootballBallState& ball, FootballHit& hit) const {
    const float behind = goal.Behind(ball.Position);
    // Too far in front of this goal to touch any of it, so the rest is skipped.
    if (behind < -(BallRadius + goal.PostRadius + GOAL_REACH)) return;

    // The mouth is asked first: a fast or pushed ball can be past the line beside it, and that is no goal.
    if (IsWithinMouth(goal, ball.Position)) {
        if (behind > 0) CollideNet(goal, ball, hit);
    } else if (behind > -BallRadius) {
        // Beside or above the mouth the line is a wall, and the centre is put back one radius in
        // front of it.
        goal.SetBehind(ball.Position, -BallRadius);
        BounceOffWall(ball.Velocity.x, goal.Direction, hit);
    }

    const Vec3 nearFoot{goal.LineX, FloorY, goal.CenterZ - goal.HalfWidth};
    const Vec3 farFoot{goal.LineX, FloorY, goal.CenterZ + goal.HalfWidth};
    const Vec3 rise = UP * goal.BarY;
    // Two posts and the bar across their tops. They are tested after the wall and the net, on the
    // position those have corrected.
    CollideCapsule(nearFoot, nearFoot + rise, goal.PostRadius, ball, hit);
    CollideCapsule(farFoot, farFoot + rise, goal.PostRadius, ball, hit);
    CollideCapsule(nearFoot + rise, farFoot + rise, goal.PostRadius, ball, hit);
}

void FootballArena::CollideNet(const FootballGoalShape& goal, FootballBallState& ball, FootballHit& hit) const {
    auto& [position, velocity] = ball;
    // Slows the ball on each step spent inside the goal, whether or not it touches the net.
    velocity *= 1 - NetDrag * STEP;

    // The limits are for the ball's centre: a depth of 2 and a radius of 0.3 stop it 1.7 behind
    // the line. Side and roof also leave room for the frame's thickness.
    const float back = goal.Depth - BallRadius;
    if (goal.Behind(position) > back) {
        goal.SetBehind(position, back);
        CatchInNet(velocity, X, goal.Direction, hit);
    }
    const float across = position.z - goal.CenterZ, side = goal.HalfWidth - goal.PostRadius - BallRadius;
    if (std::abs(across) > side) {
        const float sign = across < 0 ? -1.0f : 1.0f;
        position.z = goal.CenterZ + sign * side;
        CatchInNet(velocity, Z, sign, hit);
    }
    const float roof = FloorY + goal.BarY - goal.PostRadius - BallRadius;
    if (position.y > roof) {
        position.y = roof;
        CatchInNet(velocity, Y, 1, hit);
    }
}

void FootballArena::CollideCapsule(Vec3 from, Vec3 to, float radius, FootballBallState& ball, FootballHit& hit) const {
    const Vec3 closest = FootballTouch::ClosestPointOnSegment(from, to, ball.Position);
    const float distanceSq = DistanceSq(ball.Position, closest), contact = BallRadius + radius;
    // With the centre practically on the axis there is no direction to push in, and the division
    // below would fail, so that case is left alone.
    if (distanceSq >= contact * contact || distanceSq < 1e-8f) return;

    const Vec3 normal = (ball.Position - closest) / std::sqrt(distanceSq);
    ball.Position = closest + normal * contact;
    const float approach = -glm::dot(normal, ball.Velocity);
    // An overlapping ball that is already moving away is only moved out. Bouncing it would pull it
    // back in.
    if (approach <= 0) return;
    hit.Track(FootballImpact::Post, approach);
    // Only the part along the normal changes. An approach of 10 at a restitution of 0.5 adds 15,
    // which leaves the ball moving away at 5.
    ball.Velocity += normal * approach * (1 + PostRestitution);
}

// The sign tells which way leads into the wall, so a ball already leaving is not turned round
// again. With -1, a velocity of -4 and a restitution of 0.5, it becomes 2.
void FootballArena::BounceOffWall(float& velocity, float sign, FootballHit& hit) const {
    if (sign * velocity <= 0) return;
    hit.Track(FootballImpact::Wall, sign * velocity);
    velocity *= -WallRestitution;
}

void FootballArena::CatchInNet(Vec3& velocity, int axis, float sign, FootballHit& hit) const {
    // Saved before friction slows the whole velocity, so the rebound depends on the speed of the
    // hit alone. At 10 into the net and a restitution of 0.2, this axis ends at -2.
    const float into = velocity[axis];
    if (sign * into <= 0) return;
    hit.Track(FootballImpact::Net, sign * into);
    velocity *= 1 - NetFriction;
    velocity[axis] = -into * NetRestitution;
}

// Looks only at the centre's height and sideways place, so callers must check the distance behind
// the line themselves. Collisions and scoring share this test and so agree on where the mouth is.
bool FootballArena::IsWithinMouth(const FootballGoalShape& goal, Vec3 point) const {
    return std::abs(point.z - goal.CenterZ) < goal.HalfWidth && point.y < FloorY + goal.BarY;
}

} // namespace pimlet
