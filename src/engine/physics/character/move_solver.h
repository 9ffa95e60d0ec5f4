// Takes an upright capsule through the world: up slopes and steps, along walls and out of whatever it overlaps. It
// knows nothing of time, input or jumping.
#pragma once

#include <optional>
#include <vector>

#include "engine/physics/physics.h"

namespace pimlet {

struct MoveLimits {
    float radius = 0.35f;
    float height = 1.8f;
    float stepHeight = 0.35f;
    float slopeLimit = 50; // degrees
};

class MoveSolver {
public:
    MoveSolver(const MoveLimits& limits, const QueryFilter& obstacles, Vec3 feet, Vec3 velocity = Vec3(0));

    Vec3 Feet() const { return m_feet; }
    // What is left of the velocity after the walls and floors that were met.
    Vec3 Velocity() const { return m_velocity; }
    const std::vector<PhysicsHit>& Hits() const { return m_hits; }

    // Follows the ground for a level displacement. Returns the ground at the end, or nothing beyond a ledge.
    std::optional<PhysicsHit> Walk(Vec3 displacement, const PhysicsHit& ground);
    // Moves through the air. With `mayLand` it returns the ground that it came down on.
    std::optional<PhysicsHit> Fly(Vec3 displacement, bool mayLand);
    // Comes down on ground that lies within `reach` below.
    std::optional<PhysicsHit> SettleOnGround(float reach);
    // Whether nothing stands in the way of the capsule growing this tall.
    bool HasHeadroom(float height) const;

    // How deep a touch may be without counting as an overlap.
    static constexpr float SKIN = 0.002f;

private:
    class Corner;

    std::optional<PhysicsHit> Cast(Vec3 feet, Vec3 displacement, float radius) const;
    std::optional<PhysicsHit> Advance(Vec3& displacement);
    std::optional<PhysicsHit> FindGround(Vec3 feet, float reach) const;
    std::optional<PhysicsHit> StepUp(Vec3 displacement, const PhysicsHit& ground);
    bool IsWalkable(Vec3 normal) const { return normal.y >= m_minGroundNormalY; }
    bool IsEdgeOfStep(const PhysicsHit& hit) const;
    std::optional<PhysicsHit> FloorBelow(Vec3 point, float reach) const;

    MoveLimits m_limits;
    const QueryFilter& m_obstacles;
    float m_minGroundNormalY;
    Vec3 m_feet;
    Vec3 m_velocity;
    std::vector<PhysicsHit> m_hits;
};

} // namespace pimlet
