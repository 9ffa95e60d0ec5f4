// Marks the colliders on and under an object as one thing that moves: by code (kinematic), or by falling and tumbling
// (dynamic). Characters ride on bodies, and bodies set off triggers.
#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace pimlet {

class RigidBody : public Component {
public:
    // For a dynamic body. Its centre of mass is the object's origin; angular values are in radians.
    float Mass = 1;
    float Friction = 0.6f;
    float Bounciness = 0;
    float LinearDamping = 0; // per second
    float AngularDamping = 0.05f;
    float MaxAngularSpeed = 7;
    float MinInertia = 0; // about each axis, so that a thin body does not spin wildly
    Vec3 Velocity{0};
    Vec3 AngularVelocity{0};

    void Describe(Fields& fields) override;

    bool IsKinematic() const { return m_isKinematic; }
    void SetKinematic(bool isKinematic);

    // Between fixed steps the object then stands part of the way from the last pose but one to the last, so that it
    // glides at any frame rate. During the steps it has its true pose.
    void SetInterpolated(bool isInterpolated);

    // The true pose, at any time.
    Vec3 Position() const;
    Quat Rotation() const;

    // A step of a movement, to be called from a fixed step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    // A jump, with no gliding. Setting the object's pose outside the fixed steps does the same.
    void Teleport(Vec3 position, Quat rotation);

    // Acts during the next step.
    void AddForce(Vec3 force) { m_force += force; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BodySimulation;
    friend class PhysicsWorld;

    struct LocalPose {
        Vec3 position;
        Quat rotation;
    };

    LocalPose ReadPose() const;
    void WritePose(const LocalPose& pose);
    LocalPose TruePose() const;
    void RestoreTruePose();
    void BeginStep();
    void ShowBetweenSteps(float share);

    bool m_isKinematic = true;
    bool m_isInterpolated = false;
    Vec3 m_force{0};
    LocalPose m_previous;
    LocalPose m_current;
    std::optional<LocalPose> m_shown; // what the object was given, while that is not its true pose
    bool m_isStepping = false;
};

} // namespace pimlet
