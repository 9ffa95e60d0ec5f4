// The box that the ball lives in, with a goal at each end, and the ball's flight through it one step at a time.
// It is a model of its own, not the engine's physics, so that every peer computes exactly the same path.
#pragma once

#include <array>

#include "minigames/football/rules/football_ball_state.h"

namespace pimlet {

class Fields;

struct FootballGoalShape {
    float LineX = 0;
    float Direction = 1; // the sign of x that leads from the line into the goal
    float CenterZ = 0;
    float HalfWidth = 2.74f; // to the middle of a post
    float BarY = 3.28f;
    float PostRadius = 0.255f;
    float Depth = 1.3f;

    void Describe(Fields& fields);

    // Negative in front of the line.
    float Behind(Vec3 point) const { return (point.x - LineX) * Direction; }
    void SetBehind(Vec3& point, float behind) const { point.x = LineX + Direction * behind; }
};

class FootballArena {
public:
    static constexpr float STEP = 0.01f;
    static constexpr int NO_GOAL = -1;

    float BallRadius = 0.3f;
    float FloorY = 0;
    float CeilingY = 13;
    float MinZ = -7.9f;
    float MaxZ = 7.9f;
    std::array<FootballGoalShape, 2> Goals{{{.Direction = -1}, {.Direction = 1}}};

    float Gravity = 9.81f;
    float AirDrag = 0.12f; // drags are the share of the speed lost in a second
    float RollingDeceleration = 1;
    float RollingDrag = 0.5f;
    float FloorRestitution = 0.55f;
    float MinBounceSpeed = 1.1f;
    float WallRestitution = 0.6f;
    float PostRestitution = 0.7f;
    float NetRestitution = 0.05f;
    float NetDrag = 4;
    float NetFriction = 0.6f;

    void Describe(Fields& fields);

    const FootballGoalShape& BlueGoal() const { return Goals[0]; }
    const FootballGoalShape& RedGoal() const { return Goals[1]; }
    // Of the ball's centre.
    float RestHeight() const { return FloorY + BallRadius; }
    Vec3 AboveFloor(Vec3 center) const { return {center.x, std::max(center.y, RestHeight()), center.z}; }
    bool IsOnFloor(const FootballBallState& ball) const { return ball.Position.y <= RestHeight() + 0.001f; }
    bool IsRolling(const FootballBallState& ball) const { return IsOnFloor(ball) && std::abs(ball.Velocity.y) < 0.01f; }

    FootballHit Step(FootballBallState& ball) const;
    // The index of the goal whose line the whole ball has crossed, or NO_GOAL.
    int GetGoalScored(const FootballBallState& ball) const;
    // The goals count as inside, over the whole width.
    bool Contains(Vec3 point, float margin) const;
    Vec3 ClampToField(Vec3 point) const;

private:
    void Roll(FootballBallState& ball) const;
    void CollideBox(FootballBallState& ball, FootballHit& hit) const;
    void CollideGoal(const FootballGoalShape& goal, FootballBallState& ball, FootballHit& hit) const;
    void CollideNet(const FootballGoalShape& goal, FootballBallState& ball, FootballHit& hit) const;
    void CollideCapsule(Vec3 from, Vec3 to, float radius, FootballBallState& ball, FootballHit& hit) const;
    // These two stop a ball that moves along an axis in the direction of the sign.
    void BounceOffWall(float& velocity, float sign, FootballHit& hit) const;
    void CatchInNet(Vec3& velocity, int axis, float sign, FootballHit& hit) const;
    bool IsWithinMouth(const FootballGoalShape& goal, Vec3 point) const;
};

} // namespace pimlet
