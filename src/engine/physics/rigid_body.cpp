/*
 * Keeps a body's true pose apart from the one shown between fixed steps. BeginStep puts the true
 * pose back and remembers it as the start of the glide; ShowBetweenSteps takes the pose after the
 * step as its end and places the object in between. What was placed is kept in m_shown, by which
 * TruePose tells it from a pose set by others. Poses are local to the parent.
 */
#include "engine/physics/rigid_body.h"

#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/world/physics_world.h"

namespace pimlet {

void RigidBody::Describe(Fields& fields) {
    fields("kinematic", m_isKinematic)("interpolate", m_isInterpolated);
    fields("mass", Mass)("friction", Friction)("bounciness", Bounciness)("minInertia", MinInertia);
    fields("linearDamping", LinearDamping)("angularDamping", AngularDamping)("maxAngularSpeed", MaxAngularSpeed);
}

void RigidBody::OnCreate() {
    for (Collider* collider : Object().GetAllInChildren<Collider>()) collider->Reattach();
}

void RigidBody::OnEnable() {
    // Both ends of the glide start here, so nothing glides in from an old pose.
    m_previous = m_current = ReadPose();
    PhysicsWorld::Get().AddBody(*this);
}

void RigidBody::OnDisable() {
    RestoreTruePose();
    PhysicsWorld::Get().RemoveBody(*this);
}

void RigidBody::SetKinematic(bool isKinematic) {
    m_isKinematic = isKinematic;
    // A force still waiting is dropped too, or it would act once the body became dynamic again.
    if (isKinematic) Velocity = AngularVelocity = m_force = Vec3(0);
}

void RigidBody::SetInterpolated(bool isInterpolated) {
    RestoreTruePose();
    m_isInterpolated = isInterpolated;
    m_previous = m_current = ReadPose();
}

Vec3 RigidBody::Position() const {
    const Vec3 local = TruePose().position;
    return Object().Parent() ? Object().Parent()->ToWorldPoint(local) : local;
}

Quat RigidBody::Rotation() const {
    const Quat local = TruePose().rotation;
    return Object().Parent() ? Object().Parent()->Rotation() * local : local;
}

void RigidBody::MovePosition(Vec3 position) {
    RestoreTruePose();
    Object().SetPosition(position);
}

void RigidBody::MoveRotation(Quat rotation) {
    RestoreTruePose();
    Object().SetRotation(rotation);
}

void RigidBody::Teleport(Vec3 position, Quat rotation) {
    // Nothing needs restoring, as both parts of the pose are overwritten next.
    m_shown.reset();
    Object().SetPosition(position);
    Object().SetRotation(rotation);
    m_previous = m_current = ReadPose();
}

RigidBody::LocalPose RigidBody::ReadPose() const {
    return {Object().LocalPosition(), Object().LocalRotation()};
}

void RigidBody::WritePose(const LocalPose& pose) {
    Object().SetLocalPosition(pose.position);
    Object().SetLocalRotation(pose.rotation);
}

// Whatever somebody else has set since the object was placed between steps is true.
RigidBody::LocalPose RigidBody::TruePose() const {
    LocalPose pose = ReadPose();
    if (!m_shown) return pose;
    // Position and rotation are judged separately. If x = 1.5 was shown for a true 2, reading 1.5
    // gives 2, but reading 7 means that somebody moved the object, and 7 stands.
    if (pose.position == m_shown->position) pose.position = m_current.position;
    if (pose.rotation == m_shown->rotation) pose.rotation = m_current.rotation;
    return pose;
}

void RigidBody::RestoreTruePose() {
    if (!m_shown) return;
    WritePose(TruePose());
    m_shown.reset();
}

void RigidBody::BeginStep() {
    if (!m_isInterpolated) return;
    RestoreTruePose();
    m_previous = ReadPose();
    m_isStepping = true;
}

void RigidBody::ShowBetweenSteps(float share) {
    if (!m_isInterpolated) return;
    const LocalPose pose = TruePose();
    // Without a step since the last call, a changed pose was set from outside and the start jumps
    // along: from 2 to 10, both ends become 10. After a step from 1 to 2, a share of 0.25 shows
    // 1.25.
    if (!std::exchange(m_isStepping, false)) {
        if (pose.position != m_current.position) m_previous.position = pose.position;
        if (pose.rotation != m_current.rotation) m_previous.rotation = pose.rotation;
    }
    m_current = pose;
    const bool isTurning = m_previous.rotation != m_current.rotation;
    WritePose({Lerp(m_previous.position, m_current.position, share),
               isTurning ? Slerp(m_previous.rotation, m_current.rotation, share) : m_current.rotation});
    // Read back rather than copied, so that the exact comparison in TruePose holds even if the
    // object rounds what it is given.
    m_shown = ReadPose();
}

} // namespace pimlet
