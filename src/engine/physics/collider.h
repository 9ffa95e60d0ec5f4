// The forms that objects have for the physics. Most are made by the `collider:` key of an object (see docs/physics.md).
// A collider follows its object by itself, and costs nothing while that stands still.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/geometry/solid.h"
#include "engine/scene/component.h"

struct btDbvtNode;

namespace pimlet {

class BoundsTree;
class RigidBody;

class Collider : public Component, private PoseFollower {
public:
    void Describe(Fields& fields) override;

    // A trigger stops nothing, and tells ContactListeners what enters it.
    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool isTrigger);

    // The body on this object or the nearest above it, as of when the collider was enabled.
    RigidBody* Body() const;

    // These work on a disabled collider too.
    const Solid& WorldSolid() const;
    Bounds WorldBounds() const { return WorldSolid().WorldBounds(); }
    Vec3 ClosestPoint(Vec3 point) const { return ClosestPointOnSolid(point, WorldSolid()); }
    std::optional<SurfaceHit> Raycast(Vec3 origin, Vec3 direction, float distance) const;
    // This one must be convex.
    std::optional<Penetration> PenetrationInto(const Collider& other) const;

    bool Ignores(const Collider& other) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual Solid ComputeSolid() const = 0;
    // To be called when something changes that ComputeSolid reads.
    void Reshape();

private:
    friend class ColliderIndex;
    friend class Physics;
    friend class RigidBody;

    void OnPoseChanged() override { Reshape(); }
    void SetIgnored(Collider& other, bool ignored);
    void Reattach();

    // What a move touches first.
    bool m_isTrigger = false;
    mutable bool m_isSolidStale = true;
    bool m_isIndexStale = false;
    BoundsTree* m_tree = nullptr;
    btDbvtNode* m_leaf = nullptr;
    mutable Solid m_solid;
    Ref<RigidBody> m_body;
    std::vector<Ref<Collider>> m_ignored;
};

// Sizes and places below are in the object's own space.

class BoxCollider : public Collider {
public:
    void Describe(Fields& fields) override;

    Vec3 Center() const { return m_center; }
    Vec3 Size() const { return m_size; }
    void SetBox(Vec3 center, Vec3 size, Quat rotation = {});

private:
    Solid ComputeSolid() const override;

    Vec3 m_center{0};
    Vec3 m_size{1};
    Quat m_rotation{1, 0, 0, 0};
};

class SphereCollider : public Collider {
public:
    void Describe(Fields& fields) override;

    Vec3 Center() const { return m_center; }
    float Radius() const { return m_radius; }
    void SetSphere(Vec3 center, float radius);

private:
    Solid ComputeSolid() const override;

    Vec3 m_center{0};
    float m_radius = 0.5f;
};

// Lies along the y axis unless it is turned. The height includes the round ends.
class CapsuleCollider : public Collider {
public:
    void Describe(Fields& fields) override;

    Vec3 Center() const { return m_center; }
    float Radius() const { return m_radius; }
    float Height() const { return m_height; }
    void SetCapsule(Vec3 center, float radius, float height, Quat rotation = {});

private:
    Solid ComputeSolid() const override;

    Vec3 m_center{0};
    float m_radius = 0.5f;
    float m_height = 2;
    Quat m_rotation;
};

class MeshCollider : public Collider {
public:
    void Describe(Fields& fields) override;

    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);

private:
    Solid ComputeSolid() const override;

    std::shared_ptr<const CollisionMesh> m_mesh;
};

} // namespace pimlet
