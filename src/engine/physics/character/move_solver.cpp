#include "engine/physics/character/move_solver.h"

#include <algorithm>

namespace pimlet {
namespace {

constexpr int MAX_SLIDES = 5;
constexpr float MIN_MOVE = 1e-5f;
constexpr float SLOPE_TOLERANCE = 0.1f;  // degrees: a slope built to the limit is walkable
constexpr float STEP_TOLERANCE = 0.005f; // and so is such a step
constexpr float TOUCH_REACH = 0.02f;
constexpr float LOOK_AHEAD = 0.03f; // how much farther the thin capsule may go to meet a surface at a flat angle

Vec3 Clip(Vec3 v, Vec3 normal) {
    return v - normal * std::min(glm::dot(v, normal), 0.0f);
}

// The level displacement, raised or lowered to lie in the ramp. So a slope never changes the pace on the map.
Vec3 AlongRamp(Vec3 level, Vec3 ramp) {
    return {level.x, -glm::dot(level, ramp) / ramp.y, level.z};
}

// The upright wall that stops the same moves along the ramp as the real one, which may lean or be a ceiling.
Vec3 AsUprightWall(Vec3 wall, Vec3 ramp) {
    return Normalized(Horizontal(wall) - Horizontal(ramp) * (wall.y / ramp.y));
}

} // namespace

// The surfaces met during one move. Sliding along one must not lead back into another.
class MoveSolver::Corner {
public:
    void Add(Vec3 normal) { m_normals[m_count++] = normal; }

    Vec3 Slide(Vec3 v) const {
        if (m_count == 0) return v;
        const Vec3 latest = m_normals[m_count - 1];
        const Vec3 slid = Clip(v, latest);
        const Vec3* other = FirstBlocking(slid);
        if (!other) return slid;
        const Vec3 crease = Normalized(glm::cross(latest, *other));
        const Vec3 alongCrease = crease * glm::dot(v, crease);
        return FirstBlocking(alongCrease) ? Vec3(0) : alongCrease;
    }

private:
    const Vec3* FirstBlocking(Vec3 v) const {
        const float tolerance = 0.01f * glm::length(v);
        for (int i = 0; i < m_count; ++i) {
            if (glm::dot(v, m_normals[i]) < -tolerance) return &m_normals[i];
        }
        return nullptr;
    }

    Vec3 m_normals[MAX_SLIDES];
    int m_count = 0;
};

MoveSolver::MoveSolver(const MoveLimits& limits, const QueryFilter& obstacles, Vec3 feet, Vec3 velocity)
    : m_limits(limits),
      m_obstacles(obstacles),
      m_minGroundNormalY(std::cos(Radians(limits.slopeLimit + SLOPE_TOLERANCE))),
      m_feet(feet),
      m_velocity(velocity) {}

std::optional<PhysicsHit> MoveSolver::Walk(Vec3 displacement, const PhysicsHit& ground) {
    Vec3 ramp = IsWalkable(ground.normal) ? ground.normal : UP;
    // Each slide starts from what was wished for. Sliding what has already slid would carry on round a blunt corner.
    Vec3 wish = Horizontal(displacement);
    const Vec3 wishedVelocity = m_velocity = Horizontal(m_velocity);
    Corner corner;
    for (int slide = 0; slide < MAX_SLIDES; ++slide) {
        const Vec3 attempt = AlongRamp(corner.Slide(wish), ramp);
        Vec3 rest = attempt;
        const std::optional<PhysicsHit> hit = Advance(rest);
        if (!hit) break;
        wish *= glm::length(rest) / glm::length(attempt);
        if (IsWalkable(hit->normal)) {
            ramp = hit->normal;
            continue;
        }
        if (auto top = StepUp(Horizontal(rest), ground)) return top;
        corner.Add(AsUprightWall(hit->normal, ramp));
        m_velocity = corner.Slide(wishedVelocity);
    }
    return SettleOnGround(m_limits.stepHeight + TOUCH_REACH);
}

std::optional<PhysicsHit> MoveSolver::Fly(Vec3 displacement, bool mayLand) {
    Corner corner;
    bool touchedFromAbove = false;
    for (int slide = 0; slide < MAX_SLIDES; ++slide) {
        const std::optional<PhysicsHit> hit = Advance(displacement);
        if (!hit) break;
        touchedFromAbove |= hit->normal.y > 0;
        if (mayLand && (IsWalkable(hit->normal) || (m_velocity.y <= 0 && IsEdgeOfStep(*hit)))) {
            return Walk(displacement, *hit);
        }
        if (hit->normal.y > 0 && !IsWalkable(hit->normal)) {
            // Running at a steep face must not turn into climbing it.
            const Vec3 wall = Normalized(Horizontal(hit->normal));
            displacement = Clip(displacement, wall);
            m_velocity = Clip(m_velocity, wall);
        }
        corner.Add(hit->normal);
        displacement = corner.Slide(displacement);
        m_velocity = corner.Slide(m_velocity);
    }
    if (!mayLand || !touchedFromAbove || m_velocity.y > 0) return {};
    return SettleOnGround(TOUCH_REACH);
}

std::optional<PhysicsHit> MoveSolver::SettleOnGround(float reach) {
    std::optional<PhysicsHit> ground = FindGround(m_feet, reach);
    if (!ground) return {};
    // Rounding errors would otherwise add up to a creep down every slope.
    if (ground->distance > SKIN / 10) m_feet.y -= ground->distance;
    m_velocity.y = 0;
    return ground;
}

bool MoveSolver::HasHeadroom(float height) const {
    return height <= m_limits.height || !Cast(m_feet, UP * (height - m_limits.height), m_limits.radius);
}

// Casts a capsule that is a skin too thin, so that it passes the seams of what it rests against, and reports the
// distance at which the whole one touches.
std::optional<PhysicsHit> MoveSolver::Cast(Vec3 feet, Vec3 displacement, float radius) const {
    const float length = glm::length(displacement);
    if (length < MIN_MOVE) return {};
    const Vec3 direction = displacement / length;
    const Solid capsule = Solid::UprightCapsule(feet, radius, m_limits.height).Shrunk(SKIN);
    std::optional<PhysicsHit> hit = Physics::Sweep(capsule, direction, length + LOOK_AHEAD, m_obstacles);
    if (!hit) return {};
    hit->distance = std::max(hit->distance + SKIN / glm::dot(hit->normal, direction), 0.0f);
    return hit->distance <= length ? hit : std::nullopt;
}

// Moves as far as it can, and leaves the rest in `displacement`.
std::optional<PhysicsHit> MoveSolver::Advance(Vec3& displacement) {
    std::optional<PhysicsHit> hit = Cast(m_feet, displacement, m_limits.radius);
    const Vec3 done = hit ? glm::normalize(displacement) * hit->distance : displacement;
    m_feet += done;
    displacement -= done;
    if (hit) m_hits.push_back(*hit);
    return hit;
}

std::optional<PhysicsHit> MoveSolver::FindGround(Vec3 feet, float reach) const {
    std::optional<PhysicsHit> hit = Cast(feet, -UP * reach, m_limits.radius);
    if (!hit || IsWalkable(hit->normal) || IsEdgeOfStep(*hit)) return hit;

    // The capsule leans on something steep. There may still be a floor right under its feet.
    std::optional<PhysicsHit> floor = Cast(feet, -UP * (hit->distance + 2 * TOUCH_REACH), m_limits.radius * 0.8f);
    if (!floor || !IsWalkable(floor->normal)) return {};
    floor->distance = std::min(floor->distance, hit->distance);
    return floor;
}

// Up, forward and down again. The round foot rolls over the edge during the next few moves.
std::optional<PhysicsHit> MoveSolver::StepUp(Vec3 displacement, const PhysicsHit& ground) {
    const float highestTop = std::max(m_feet.y, ground.point.y) + m_limits.stepHeight + STEP_TOLERANCE;
    float rise = highestTop - m_feet.y;
    if (const auto ceiling = Cast(m_feet, UP * rise, m_limits.radius)) rise = ceiling->distance;

    Vec3 feet = m_feet + UP * rise;
    if (const auto wall = Cast(feet, displacement, m_limits.radius)) {
        if (wall->distance < SKIN) return {};
        displacement = glm::normalize(displacement) * wall->distance;
    }
    feet += displacement;

    std::optional<PhysicsHit> top = FindGround(feet, rise + TOUCH_REACH);
    if (!top || top->point.y > highestTop) return {};
    // Hanging on a steep face just above the floor is not a step.
    if (top->point.y < feet.y - top->distance - SKIN) return {};
    m_feet = feet - UP * top->distance;
    return top;
}

// The foot meets an edge at a steep angle, whatever lies on top. It is a step when there is floor both behind the edge
// and before it, no more than a step's height apart.
bool MoveSolver::IsEdgeOfStep(const PhysicsHit& hit) const {
    constexpr float BEHIND = 0.04f, BEFORE = 0.08f, ABOVE = 0.06f;
    if (hit.normal.y <= 0) return false;
    const Vec3 outwards = Normalized(Horizontal(hit.normal));
    const auto top = FloorBelow(hit.point - outwards * BEHIND + UP * ABOVE, 2 * ABOVE);
    return top && FloorBelow(hit.point + outwards * BEFORE, m_limits.stepHeight + STEP_TOLERANCE);
}

std::optional<PhysicsHit> MoveSolver::FloorBelow(Vec3 point, float reach) const {
    const std::optional<PhysicsHit> hit = Physics::Raycast(point, -UP, reach, m_obstacles);
    return hit && IsWalkable(hit->normal) ? hit : std::nullopt;
}

} // namespace pimlet
