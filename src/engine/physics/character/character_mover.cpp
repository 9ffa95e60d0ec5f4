#include "engine/physics/character/character_mover.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/base/random.h"
#include "engine/content/fields.h"
#include "engine/physics/world/physics_world.h"

namespace pimlet {
namespace {

constexpr float MAX_CARRY = 3;               // a platform that goes farther in one step has been put elsewhere
constexpr float PLATFORM_SMOOTHING = 0.35f;  // a platform that moves by frames is uneven from step to step
constexpr float CHARACTER_PARTING_SPEED = 4; // two characters in one place ease apart
constexpr float GROUND_SEARCH = 0.1f;
constexpr int MAX_OVERLAP_PASSES = 4;
constexpr float FREE_SPOT_STEP = 0.1f;
constexpr int FREE_SPOT_RINGS = 40;
constexpr int FREE_SPOT_ANGLES = 16;
// Past the near rings, as deep in a house's roof or in the middle of a block of flats, farther and coarser ones.
constexpr float FAR_SPOT_STEP = 0.8f;
constexpr float FAR_SPOT_REACH = 24;

} // namespace

void CharacterMover::Describe(Fields& fields) {
    fields("radius", m_limits.radius)("height", m_limits.height);
    fields("stepHeight", m_limits.stepHeight)("slopeLimit", m_limits.slopeLimit)("collisionLayers", m_collisionLayers);
}

void CharacterMover::OnCreate() {
    m_body = &Object().GetOrAdd<RigidBody>();
    m_capsule = &Object().GetOrAdd<CapsuleCollider>();
    SetDimensions(m_limits.radius, m_limits.height);
}

void CharacterMover::Move(float deltaTime) {
    const Vec3 gain = std::exchange(m_acceleration, Vec3(0)) * deltaTime;
    // The mean velocity of the step, so that a jump is as high as its speed says.
    const Vec3 displacement = (m_velocity + gain / 2.0f) * deltaTime;
    m_velocity += gain;

    if (DetectsCollisions()) {
        // Room for the step's travel, a step up or down and the solver's skin, all round.
        constexpr float SPARE = 0.1f;
        const float reach = glm::length(displacement) + m_limits.stepHeight + GROUND_SEARCH + SPARE;
        const Vec3 feet = Position(), across(Radius(), 0, Radius());
        const ColliderIndex::Neighbourhood near(PhysicsWorld::Get().Colliders,
                                                Bounds{feet - across, feet + across + UP * Height()}.Expanded(reach),
                                                &m_scenery);
        if (!StaysAtRest(displacement, near)) {
            const QueryFilter obstacles = Obstacles();
            MoveSolver solver(m_limits, obstacles, LeaveOverlaps(RidePlatform(Position(), deltaTime), deltaTime),
                              m_velocity);
            SetGround(m_ground ? solver.Walk(displacement, *m_ground)
                               : solver.Fly(displacement, IsConstrainedToGround()));
            PushDynamicBodies(solver.Hits(), m_velocity);
            m_velocity = solver.Velocity();
            m_body->MovePosition(solver.Feet());
        }
    } else {
        Shift(displacement);
    }
    m_unconstrainedTimer = std::max(m_unconstrainedTimer - deltaTime, 0.0f);
}

// Most of a crowd stands still most of the time, on ground that stays where it is. Such a character is left as it is,
// unless something comes near that moves by itself, as a train does to whoever stands on its track, or another
// character overlaps it, or its ground has gone. A character that walks up to it steps round it.
bool CharacterMover::StaysAtRest(Vec3 displacement, const ColliderIndex::Neighbourhood& near) const {
    const Collider* ground = GroundCollider();
    if (displacement != Vec3(0) || m_velocity != Vec3(0) || !ground || ground->Body()) return false;
    const Bounds own = m_capsule->WorldSolid().WorldBounds().Expanded(-MoveSolver::SKIN);
    bool isGroundThere = false;
    const bool isDisturbed = near.Any([&](const Collider& other) {
        isGroundThere |= &other == ground;
        if (&other == m_capsule.Get() || !other.Body()) return false;
        return !other.Object().Get<CharacterMover>() || other.WorldSolid().WorldBounds().Intersects(own);
    });
    return isGroundThere && !isDisturbed;
}

void CharacterMover::SetDimensions(float radius, float height) {
    m_limits.radius = radius;
    m_limits.height = std::max(height, 2 * radius);
    m_capsule->SetCapsule(UP * (m_limits.height / 2), m_limits.radius, m_limits.height);
}

bool CharacterMover::HasHeadroom(float height) const {
    const QueryFilter obstacles = Obstacles();
    return !DetectsCollisions() || MoveSolver(m_limits, obstacles, Position()).HasHeadroom(height);
}

void CharacterMover::SetPosition(Vec3 position, bool updateGround) {
    m_platform = {};
    if (DetectsCollisions()) position = OutOfScenery(position);
    if (m_ground) m_ground = PhysicsHit{{.point = position}, nullptr};
    if (updateGround && IsConstrainedToGround() && DetectsCollisions()) {
        const QueryFilter obstacles = Obstacles();
        MoveSolver solver(m_limits, obstacles, position);
        SetGround(solver.SettleOnGround(GROUND_SEARCH));
        position = solver.Feet();
    }
    m_body->Teleport(position, Rotation());
}

bool CharacterMover::StepOutOfScenery() {
    if (!DetectsCollisions()) return false;
    const Vec3 out = OutOfScenery(Position());
    if (out == Position()) return false;
    SetPosition(out);
    return true;
}

void CharacterMover::SetGroundConstraint(bool constrained) {
    m_isConstrained = constrained;
    if (!constrained) m_ground.reset();
}

void CharacterMover::PauseGroundConstraint(float seconds) {
    m_unconstrainedTimer = seconds;
    m_ground.reset();
}

void CharacterMover::SetDetectCollisions(bool detect) {
    m_capsule->SetEnabled(detect);
    if (!detect) SetGround({});
}

CharacterMover::State CharacterMover::GetState() const {
    return {Position(),           Rotation(),   m_velocity,   m_isConstrained,
            m_unconstrainedTimer, IsGrounded(), IsGrounded(), GroundNormal()};
}

void CharacterMover::SetState(const State& state) {
    m_body->Teleport(state.position, state.rotation);
    m_velocity = state.velocity;
    m_isConstrained = state.isConstrainedToGround;
    m_unconstrainedTimer = state.unconstrainedTimer;
    SetGround({});
    if (state.hitGround && state.isWalkable) m_ground = PhysicsHit{{0, state.position, state.groundNormal}, nullptr};
}

QueryFilter CharacterMover::Obstacles(const RigidBody* except) const {
    const auto accept = [capsule = m_capsule.Get(), except](const Collider& other) {
        return (!except || other.Body() != except) && Physics::CanCollide(*capsule, other);
    };
    return {.layers = m_collisionLayers, .accept = accept};
}

// Put down with its core inside a solid piece of scenery, as with its feet deep in a step of a stair, a character would
// be pushed the shortest way out of the face that it overlaps, which leads farther in, and then be held there by the
// faces that it meets from behind; so would one deep in a bank, pushed out of it into the wall that it leans on. So it
// goes to the nearest spot where it stands clear, above before beside at each distance. One whose core is clear is
// only a little way in, and its next steps ease it out.
Vec3 CharacterMover::OutOfScenery(Vec3 feet) const {
    const auto accept = [capsule = m_capsule.Get()](const Collider& other) {
        return Physics::CanCollide(*capsule, other) && !other.Object().Get<CharacterMover>();
    };
    const QueryFilter scenery{.layers = m_collisionLayers, .accept = accept};
    // The core runs from the middle of the round foot to the middle of the round head.
    const std::array core{Radius(), Height() / 2, Height() - Radius()};
    // A convex solid overlaps what it holds; a solid mesh encloses it, though it may touch none of its faces.
    const auto isCoreInside = [&](Vec3 at) {
        return std::ranges::any_of(core, [&](float up) {
            const Vec3 point = at + UP * up;
            return Physics::IsEnclosed(point, scenery) || Physics::AnyOverlap(Solid::Sphere(point, 0), scenery);
        });
    };
    if (!isCoreInside(feet)) return feet;

    // Clear of every face, a capsule is wholly inside or outside each solid.
    const auto isClear = [&](Vec3 spot) {
        const Solid inner = Solid::UprightCapsule(spot, Radius(), Height()).Shrunk(MoveSolver::SKIN);
        return !Physics::AnyOverlap(inner, scenery) && !Physics::IsEnclosed(spot + UP * core[1], scenery);
    };
    const auto findAt = [&](float distance) -> std::optional<Vec3> {
        if (isClear(feet + UP * distance)) return feet + UP * distance;
        for (int turn = 0; turn < FREE_SPOT_ANGLES; ++turn) {
            const Vec3 beside = feet + FromYaw(turn * 360.0f / FREE_SPOT_ANGLES) * FORWARD * distance;
            if (isClear(beside)) return beside;
        }
        return std::nullopt;
    };
    for (int ring = 1; ring <= FREE_SPOT_RINGS; ++ring) {
        if (const auto spot = findAt(ring * FREE_SPOT_STEP)) return *spot;
    }
    for (float distance = FREE_SPOT_RINGS * FREE_SPOT_STEP + FAR_SPOT_STEP; distance <= FAR_SPOT_REACH;
         distance += FAR_SPOT_STEP) {
        if (const auto spot = findAt(distance)) return *spot;
    }
    return feet;
}

// Even what is carried or pushed does not pass through walls.
Vec3 CharacterMover::Slide(Vec3 feet, Vec3 displacement, const RigidBody* through) const {
    const QueryFilter obstacles = Obstacles(through);
    MoveSolver solver(m_limits, obstacles, feet);
    solver.Fly(displacement, false);
    return solver.Feet();
}

Vec3 CharacterMover::RidePlatform(Vec3 feet, float deltaTime) {
    const RigidBody* platform = Platform();
    if (!platform) return feet;
    const Quat turn = platform->Rotation() * glm::inverse(m_platform.rotation);
    const bool hasTurned = platform->Rotation() != m_platform.rotation;
    const Vec3 arm = feet - m_platform.position;
    const Vec3 carry = platform->Position() - m_platform.position + (hasTurned ? turn * arm - arm : Vec3(0));
    if (LengthSq(carry) > MAX_CARRY * MAX_CARRY) return feet;

    m_platform.velocity = Lerp(m_platform.velocity, carry / deltaTime, PLATFORM_SMOOTHING);
    if (hasTurned) Turn(FromYaw(YawOf(turn * Rotation() * FORWARD)));
    m_ground->point += carry;
    return Slide(feet, carry, platform);
}

Vec3 CharacterMover::LeaveOverlaps(Vec3 feet, float deltaTime) {
    const QueryFilter obstacles = Obstacles();
    for (int pass = 0; pass < MAX_OVERLAP_PASSES; ++pass) {
        const Vec3 before = feet;
        const Solid inner = Solid::UprightCapsule(feet, Radius(), Height()).Shrunk(MoveSolver::SKIN);
        bool metScenery = false;
        for (Ref<Collider> other : Physics::Overlap(inner, obstacles)) {
            const bool isCharacter = other->Object().Get<CharacterMover>() != nullptr;
            const auto overlap =
                ComputePenetration(Solid::UprightCapsule(feet, Radius(), Height()), other->WorldSolid());
            if (!overlap || (isCharacter && pass > 0)) continue;
            metScenery |= !isCharacter;
            const Vec3 way = isCharacter ? WayOutOfCharacter(*overlap, deltaTime) : overlap->direction * overlap->depth;
            feet = Slide(feet, way, other->Body());
        }
        if (!metScenery || feet == before) break;
    }
    return feet;
}

Vec3 CharacterMover::WayOutOfCharacter(const Penetration& overlap, float deltaTime) const {
    constexpr float ON_TOP = 0.5f;
    if (overlap.direction.y > ON_TOP) return overlap.direction * overlap.depth;
    // From the very same spot both would pick the same way out, and walk it together.
    const bool isSameSpot = overlap.depth > 1.9f * Radius();
    const Vec3 away = isSameSpot ? FromYaw(Random::Shared().Range(0.0f, 360.0f)) * FORWARD : overlap.direction;
    return Horizontal(away) * std::min(overlap.depth, CHARACTER_PARTING_SPEED * deltaTime);
}

void CharacterMover::PushDynamicBodies(const std::vector<PhysicsHit>& hits, Vec3 velocity) {
    for (const PhysicsHit& hit : hits) {
        RigidBody* body = hit.collider->Body();
        if (!body || body->IsKinematic()) continue;
        PhysicsWorld::Get().Touches.AddContact(*m_capsule, *hit.collider);
        // Landing on a body does not drive it into what it lies on.
        const Vec3 push = -hit.normal * std::max(glm::dot(body->Velocity - velocity, hit.normal), 0.0f);
        body->Velocity += Vec3(push.x, std::max(push.y, 0.0f), push.z);
    }
}

void CharacterMover::SetGround(const std::optional<PhysicsHit>& ground) {
    m_ground = ground;
    RigidBody* body = GroundCollider() ? GroundCollider()->Body() : nullptr;
    if (!body) {
        // What the platform was doing is kept for the step that walks off it.
        m_platform = {.velocity = !ground && m_platform.body ? m_platform.velocity : Vec3(0)};
        return;
    }
    m_platform = {body, body->Position(), body->Rotation(),
                  m_platform.body.Get() == body ? m_platform.velocity : Vec3(0)};
}

} // namespace pimlet
