// Where an object is: a pose relative to its parent, and the world pose that follows from it.
// SceneObject derives from this and keeps the hierarchy.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/math.h"
#include "engine/base/signal.h"

namespace pimlet {

class SceneObject;

// What must hear at once, and cheaply, whenever a transform's world pose changes: a collider, say, which follows every
// step of a crowd's avatars. Like Moved's listeners it only takes note. It is removed before it goes.
class PoseFollower {
public:
    PoseFollower() = default;
    PoseFollower(const PoseFollower&) = delete;
    PoseFollower& operator=(const PoseFollower&) = delete;

protected:
    ~PoseFollower() = default;

private:
    friend class Transform;

    virtual void OnPoseChanged() = 0;

    PoseFollower* m_nextFollower = nullptr;
};

class Transform {
public:
    Vec3 LocalPosition() const { return m_localPosition; }
    Quat LocalRotation() const { return m_localRotation; }
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);

    Vec3 Position() const { return Vec3{WorldMatrix()[3]}; }
    Quat Rotation() const { return World().rotation; }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetPose(Vec3 position, Quat rotation);
    void LookAt(Vec3 target, Vec3 up = UP) { SetRotation(LookRotation(target - Position(), up)); }

    // Exact unless a rotated object sits inside an unevenly scaled one.
    Vec3 WorldScale() const { return World().scale; }
    const Mat4& WorldMatrix() const { return World().matrix; }

    Vec3 Forward() const { return Rotation() * FORWARD; }
    Vec3 Right() const { return Rotation() * RIGHT; }
    Vec3 Up() const { return Rotation() * UP; }
    float Yaw() const { return YawOf(Forward()); }

    // Points take position, rotation and scale; directions only rotation.
    Vec3 ToWorldPoint(Vec3 local) const { return Vec3{WorldMatrix() * Vec4{local, 1}}; }
    Vec3 ToLocalPoint(Vec3 world) const;
    Vec3 ToWorldDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 ToLocalDirection(Vec3 world) const { return glm::conjugate(Rotation()) * world; }

    // Differs from the last call's whenever the world pose has changed since.
    uint32_t PoseVersion() const { return World().version; }

    // Fires when the world pose changes, but not again until that pose has been read. Listeners only take note: they
    // must not read or move anything.
    Signal<> Moved;

    // Told before Moved's listeners, and in no particular order.
    void AddFollower(PoseFollower& follower);
    void RemoveFollower(PoseFollower& follower);

    // Where the memory lies that setting the pose reads, and asking for the followers' memory once that is at hand:
    // for a walk over many objects, which can then ask for each some way ahead.
    std::array<const void*, 2> PoseMemory() const { return {&m_parent, &m_localScale}; }
    void PrefetchFollowers() const { __builtin_prefetch(m_followers); }

protected:
    Transform() = default;
    ~Transform() = default;

    void MarkMoved();

    // SceneObject's, but kept here beside what every move reads and writes.
    SceneObject* m_parent = nullptr;

private:
    struct WorldPose {
        Mat4 matrix;
        Quat rotation;
        Vec3 scale{1};
        uint32_t version = 0;
    };

    const Transform* ParentTransform() const;
    void RefreshWorld() const;
    const WorldPose& World() const {
        if (m_stale) RefreshWorld();
        return m_world;
    }

    // What a move touches comes first, so that a crowd's moves read few lines of memory.
    PoseFollower* m_followers = nullptr;
    mutable bool m_stale = true;
    // Every child is stale, so a move need not tell them again.
    mutable bool m_childrenStale = false;
    Vec3 m_localPosition;
    Quat m_localRotation;
    Vec3 m_localScale{1};
    mutable WorldPose m_world;
};

} // namespace pimlet
