#include "engine/scene/transform.h"

#include "engine/scene/scene_object.h"

namespace pimlet {

void Transform::SetLocalPosition(Vec3 position) {
    if (std::exchange(m_localPosition, position) != position) MarkMoved();
}

void Transform::SetLocalRotation(Quat rotation) {
    if (std::exchange(m_localRotation, rotation) != rotation) MarkMoved();
}

void Transform::SetLocalScale(Vec3 scale) {
    if (std::exchange(m_localScale, scale) != scale) MarkMoved();
}

void Transform::SetPosition(Vec3 position) {
    const Transform* parent = ParentTransform();
    SetLocalPosition(parent ? parent->ToLocalPoint(position) : position);
}

void Transform::SetRotation(Quat rotation) {
    const Transform* parent = ParentTransform();
    SetLocalRotation(glm::normalize(parent ? glm::conjugate(parent->Rotation()) * rotation : rotation));
}

void Transform::SetPose(Vec3 position, Quat rotation) {
    // The followers are told last, and their memory can be on its way meanwhile.
    PrefetchFollowers();
    SetPosition(position);
    SetRotation(rotation);
}

// Level by level rather than by one inverse matrix, so that a scale of zero gives zero and not infinity.
Vec3 Transform::ToLocalPoint(Vec3 world) const {
    const Transform* parent = ParentTransform();
    Vec3 local = glm::conjugate(m_localRotation) * ((parent ? parent->ToLocalPoint(world) : world) - m_localPosition);
    for (int axis = 0; axis < 3; ++axis) local[axis] = m_localScale[axis] == 0 ? 0 : local[axis] / m_localScale[axis];
    return local;
}

void Transform::AddFollower(PoseFollower& follower) {
    RemoveFollower(follower);
    follower.m_nextFollower = std::exchange(m_followers, &follower);
}

void Transform::RemoveFollower(PoseFollower& follower) {
    for (PoseFollower** link = &m_followers; *link; link = &(*link)->m_nextFollower) {
        if (*link == &follower) {
            *link = std::exchange(follower.m_nextFollower, nullptr);
            return;
        }
    }
}

// A stale object's descendants are all stale, so the walk can stop at one. Nor need it visit the children again while
// none of them has been read since the last move: an avatar of a dedicated server moves thirty times a second, and
// nobody reads its model's bones.
void Transform::MarkMoved() {
    if (std::exchange(m_stale, true)) return;
    for (PoseFollower* follower = m_followers; follower; follower = follower->m_nextFollower) follower->OnPoseChanged();
    Moved();
    if (std::exchange(m_childrenStale, true)) return;
    for (SceneObject* child : static_cast<SceneObject*>(this)->Children()) child->MarkMoved();
}

const Transform* Transform::ParentTransform() const {
    return m_parent;
}

void Transform::RefreshWorld() const {
    m_world = {Compose(m_localPosition, m_localRotation, m_localScale), m_localRotation, m_localScale,
               m_world.version + 1};
    if (const Transform* parent = ParentTransform()) {
        const WorldPose& above = parent->World();
        m_world.matrix = above.matrix * m_world.matrix;
        m_world.rotation = above.rotation * m_world.rotation;
        m_world.scale *= above.scale;
        parent->m_childrenStale = false;
    }
    m_stale = false;
}

} // namespace pimlet
