/*
 * Turns the boxes, spheres, capsules and meshes set on an object into solids in the world, and
 * keeps them registered with the physics world while they are enabled. The shape setters and pose
 * changes end in Reshape, which marks the cached solid stale and tells the index. The solid is
 * computed when WorldSolid is next asked, and the ray and overlap tests go through it too.
 */
#include "engine/physics/collider.h"

#include "engine/content/fields.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world/physics_world.h"

namespace pimlet {
namespace {

// How much the object's scale lengthens each axis of a form that is turned inside it.
Vec3 Stretch(const SceneObject& object, Quat rotation) {
    // The columns are the form's own axes as they end up in the world, so a turned form gets the
    // stretch of the axis it lies along: scale (2, 1, 1) with a quarter turn about z gives (1, 2,
    // 1).
    const Mat3 axes = Mat3(object.WorldMatrix()) * glm::mat3_cast(rotation);
    return {glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])};
}

} // namespace

void Collider::Describe(Fields& fields) {
    fields("trigger", m_isTrigger);
}

void Collider::SetTrigger(bool isTrigger) {
    m_isTrigger = isTrigger;
    Reattach();
}

RigidBody* Collider::Body() const {
    return m_body.Get();
}

const Solid& Collider::WorldSolid() const {
    // Outside the index nobody says when the object moves.
    if (m_isSolidStale || !m_tree) m_solid = ComputeSolid();
    m_isSolidStale = false;
    return m_solid;
}

std::optional<SurfaceHit> Collider::Raycast(Vec3 origin, Vec3 direction, float distance) const {
    return SweepSolid(Solid::Point(origin), Normalized(direction), distance, WorldSolid());
}

std::optional<Penetration> Collider::PenetrationInto(const Collider& other) const {
    return ComputePenetration(WorldSolid(), other.WorldSolid());
}

bool Collider::Ignores(const Collider& other) const {
    return std::ranges::any_of(m_ignored, [&](Ref<Collider> ignored) { return ignored.Get() == &other; });
}

void Collider::SetIgnored(Collider& other, bool ignored) {
    // Clears out entries whose collider is gone, and any earlier entry for this one, so adding
    // makes no duplicate. Only this collider's list changes, not the other's.
    std::erase_if(m_ignored, [&](Ref<Collider> entry) { return !entry || entry.Get() == &other; });
    if (ignored) m_ignored.push_back(&other);
}

void Collider::OnEnable() {
    m_body = Object().GetInParents<RigidBody>();
    Object().AddFollower(*this);
    PhysicsWorld::Get().Colliders.Add(*this);
}

void Collider::OnDisable() {
    Object().RemoveFollower(*this);
    PhysicsWorld::Get().Colliders.Remove(*this);
}

void Collider::Reshape() {
    m_isSolidStale = true;
    if (m_tree) PhysicsWorld::Get().Colliders.MarkMoved(*this);
}

void Collider::Reattach() {
    if (!m_tree) return;
    // Named with the class so that an override in a derived collider does not run: only the
    // registration is renewed, and with it the body.
    Collider::OnDisable();
    Collider::OnEnable();
}

void BoxCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("center", m_center)("size", m_size)("rotation", m_rotation);
}

void BoxCollider::SetBox(Vec3 center, Vec3 size, Quat rotation) {
    m_center = center;
    m_size = size;
    m_rotation = rotation;
    Reshape();
}

Solid BoxCollider::ComputeSolid() const {
    return Solid::Box(Object().ToWorldPoint(m_center), glm::abs(m_size) * Stretch(Object(), m_rotation) / 2.0f,
                      Object().Rotation() * m_rotation);
}

void SphereCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("center", m_center)("radius", m_radius);
}

void SphereCollider::SetSphere(Vec3 center, float radius) {
    m_center = center;
    m_radius = radius;
    Reshape();
}

Solid SphereCollider::ComputeSolid() const {
    const Vec3 scale = glm::abs(Object().WorldScale());
    // A sphere cannot become an ellipsoid, so the largest axis counts: scale (1, 3, 2) makes
    // radius 0.5 into 1.5.
    return Solid::Sphere(Object().ToWorldPoint(m_center), m_radius * std::max({scale.x, scale.y, scale.z}));
}

void CapsuleCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("center", m_center)("radius", m_radius)("height", m_height)("rotation", m_rotation);
}

void CapsuleCollider::SetCapsule(Vec3 center, float radius, float height, Quat rotation) {
    m_center = center;
    m_radius = radius;
    m_height = height;
    m_rotation = rotation;
    Reshape();
}

Solid CapsuleCollider::ComputeSolid() const {
    const Vec3 scale = Stretch(Object(), m_rotation);
    const float radius = m_radius * std::max(scale.x, scale.z);
    // What the round ends leave of half the height: height 2 and radius 0.5 give 0.5. Height 0.8
    // would go below zero, and becomes a sphere of radius 0.5 instead.
    const float halfLine = std::max(m_height * scale.y / 2 - radius, 0.0f);
    return {Object().ToWorldPoint(m_center), Object().Rotation() * m_rotation, {0, halfLine, 0}, radius};
}

void MeshCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Copied(m_mesh);
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    m_mesh = std::move(mesh);
    Reshape();
}

Solid MeshCollider::ComputeSolid() const {
    // Things grow from nothing when they appear, and queries divide by the scale.
    const Vec3 scale = Object().WorldScale();
    // Only axes smaller than 0.0001 either way are replaced, so a mirroring scale of -1 is kept,
    // while 0 becomes 0.0001.
    const Vec3 usable = glm::mix(scale, Vec3(1e-4f), glm::lessThan(glm::abs(scale), Vec3(1e-4f)));
    return {
        .position = Object().Position(), .rotation = Object().Rotation(), .mesh = m_mesh.get(), .meshScale = usable};
}

} // namespace pimlet
