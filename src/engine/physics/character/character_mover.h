// An upright capsule, with its feet at the object's origin, that moves by its velocity and is stopped, carried and
// pushed by the world. It adds the CapsuleCollider and the kinematic RigidBody that it needs. Character decides where
// it goes.
#pragma once

#include <optional>

#include "engine/physics/character/move_solver.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world/collider_index.h"

namespace pimlet {

class CharacterMover : public Component {
public:
    // Enough to take up a movement again where it was.
    struct State {
        Vec3 position;
        Quat rotation;
        Vec3 velocity;
        bool isConstrainedToGround = true;
        float unconstrainedTimer = 0;
        bool hitGround = false;
        bool isWalkable = false;
        Vec3 groundNormal;
    };

    void Describe(Fields& fields) override;

    // One fixed step.
    void Move(float deltaTime);

    CapsuleCollider& Capsule() const { return *m_capsule; }
    RigidBody& Body() const { return *m_body; }
    float Radius() const { return m_limits.radius; }
    float Height() const { return m_limits.height; }
    void SetHeight(float height) { SetDimensions(m_limits.radius, height); }
    void SetDimensions(float radius, float height);
    bool HasHeadroom(float height) const;

    // The true pose. Between steps the object itself may trail it (see RigidBody::SetInterpolated).
    Vec3 Position() const { return m_body->Position(); }
    Quat Rotation() const { return m_body->Rotation(); }
    Vec3 Center() const { return Position() + UP * (Height() / 2); }
    // These two jump. Without `updateGround`, the next step looks for the ground. A spot where the middle of the
    // capsule would lie inside a solid part of the scenery, at the foot, waist or head, gives way to the nearest clear
    // one.
    void SetPosition(Vec3 position, bool updateGround = false);
    void SetRotation(Quat rotation) { m_body->Teleport(Position(), rotation); }
    // For scenery that has appeared round the character: it is put down again, where it stands, when the middle of
    // its capsule now lies inside. True when it moved.
    bool StepOutOfScenery();
    // These two are part of a movement: the capsule glides, and stays on its platform.
    void Shift(Vec3 offset) { m_body->MovePosition(Position() + offset); }
    void Turn(Quat rotation) { m_body->MoveRotation(rotation); }

    // On the ground it is level, and does not include the platform's.
    Vec3 Velocity() const { return m_velocity; }
    void SetVelocity(Vec3 velocity) { m_velocity = velocity; }
    // Acts during the next step.
    void AddAcceleration(Vec3 acceleration) { m_acceleration += acceleration; }

    bool IsGrounded() const { return m_ground.has_value(); }
    Collider* GroundCollider() const { return m_ground ? m_ground->collider.Get() : nullptr; }
    Vec3 GroundNormal() const { return m_ground ? m_ground->normal : UP; }
    // The body that the capsule stands on, if any.
    RigidBody* Platform() const { return m_ground ? m_platform.body.Get() : nullptr; }
    Vec3 PlatformVelocity() const { return m_platform.velocity; }

    // While constrained, the capsule follows the ground and lands on it. Otherwise the ground is just one more wall.
    bool IsConstrainedToGround() const { return m_isConstrained && m_unconstrainedTimer <= 0; }
    void SetGroundConstraint(bool constrained);
    void PauseGroundConstraint(float seconds);

    LayerMask CollisionLayers() const { return m_collisionLayers; }
    void IgnoreCollision(Collider& other, bool ignore = true) { Physics::IgnoreCollision(*m_capsule, other, ignore); }
    // Off, the capsule passes through everything and sets off nothing.
    void SetDetectCollisions(bool detect);
    bool DetectsCollisions() const { return m_capsule->IsEnabled(); }

    State GetState() const;
    void SetState(const State& state);

protected:
    void OnCreate() override;

private:
    // The body underfoot, as it stood at the end of the last step.
    struct Carrier {
        Ref<RigidBody> body;
        Vec3 position;
        Quat rotation;
        Vec3 velocity;
    };

    QueryFilter Obstacles(const RigidBody* except = nullptr) const;
    Vec3 OutOfScenery(Vec3 feet) const;
    Vec3 Slide(Vec3 feet, Vec3 displacement, const RigidBody* through) const;
    Vec3 RidePlatform(Vec3 feet, float deltaTime);
    bool StaysAtRest(Vec3 displacement, const ColliderIndex::Neighbourhood& near) const;
    Vec3 LeaveOverlaps(Vec3 feet, float deltaTime);
    Vec3 WayOutOfCharacter(const Penetration& overlap, float deltaTime) const;
    void PushDynamicBodies(const std::vector<PhysicsHit>& hits, Vec3 velocity);
    void SetGround(const std::optional<PhysicsHit>& ground);

    MoveLimits m_limits;
    LayerMask m_collisionLayers = LayerMask::All();
    Ref<CapsuleCollider> m_capsule;
    Ref<RigidBody> m_body;
    Vec3 m_velocity;
    Vec3 m_acceleration;
    std::optional<PhysicsHit> m_ground;
    Carrier m_platform;
    ColliderIndex::Neighbourhood::Scenery m_scenery;
    bool m_isConstrained = true;
    float m_unconstrainedTimer = 0;
};

} // namespace pimlet
