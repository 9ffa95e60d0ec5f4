/*
 * Runs late in each frame: places the object over its parent head, then copies the camera's
 * rotation and sets a scale by depth. Smoothing works on the head's offset from the animated root,
 * and needs both that root and a positive smooth time.
 */
#include "chat/face_camera.h"

#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/render/camera.h"

namespace pimlet {
namespace {

constexpr float CATCH_UP_DONE_DISTANCE = 0.02f;

// Nearer than this, names and bubbles grow no larger on the screen: a passer-by's would cover it.
constexpr float FULL_SIZE_DEPTH = 4.5f;
constexpr float MIN_SCALE = 0.01f;

} // namespace

void FaceCamera::Describe(Fields& fields) {
    fields("worldOffset", m_worldOffset)("smoothTime", m_smoothTime)("catchUpDistance", m_catchUpDistance);
    fields("catchUpSmoothTime", m_catchUpSmoothTime)("catchUpMaxDuration", m_catchUpMaxDuration);
}

void FaceCamera::OnCreate() {
    if (const Animator* animator = Object().GetInParents<Animator>()) m_root = &animator->Object();
}

void FaceCamera::OnLateUpdate() {
    const SceneObject* head = Object().Parent();
    if (!head) return;
    const Vec3 position = m_root && m_smoothTime > 0 ? SmoothHeadPosition(head->Position()) : head->Position();
    m_snapNextUpdate = false;

    Object().SetPosition(position + m_worldOffset + UP * ExtraHeight);

    const Camera* camera = Camera::Main();
    if (!camera) return;
    const SceneObject& eye = camera->Object();
    // Depth along the view, not distance, so a tag at the screen's edge is scaled like one in the
    // middle.
    const float depth = glm::dot(Object().Position() - eye.Position(), eye.Forward());
    Object().SetRotation(eye.Rotation());
    // At a depth of 2.25 the scale is 0.5, which looks as large as 1 does at 4.5. Behind the
    // camera the depth is negative, and the minimum applies.
    Object().SetLocalScale(Vec3(std::clamp(depth / FULL_SIZE_DEPTH, MIN_SCALE, 1.0f)));
}

Vec3 FaceCamera::SmoothHeadPosition(Vec3 head) {
    // In the root's space, walking and turning leave the offset unchanged, so neither lags.
    const Vec3 target = m_root->ToLocalDirection(head - m_root->Position());
    Vec3& offset = m_smoothedLocalHeadOffset;
    // After being enabled, starts at the head instead of gliding from an old offset.
    if (m_snapNextUpdate) {
        offset = target;
        m_smoothVelocity = {};
    } else {
        const float smoothTime = SmoothTimeFor(DistanceSq(offset, target));
        offset = SmoothDamp(offset, target, m_smoothVelocity, smoothTime, Clock::DeltaTime());
    }
    return m_root->Position() + m_root->ToWorldDirection(offset);
}

// A long way to go is a change of pose, such as crouching, and is followed quickly.
float FaceCamera::SmoothTimeFor(float distanceSq) {
    // Between the two distances the end time stands, so a catch-up begun at 0.3 goes on below
    // 0.25, until it is within 0.02 or its time runs out.
    if (distanceSq > m_catchUpDistance * m_catchUpDistance) m_catchUpEndTime = Clock::Time() + m_catchUpMaxDuration;
    if (distanceSq < CATCH_UP_DONE_DISTANCE * CATCH_UP_DONE_DISTANCE) m_catchUpEndTime = Clock::Time();
    return Clock::Time() < m_catchUpEndTime ? std::min(m_catchUpSmoothTime, m_smoothTime) : m_smoothTime;
}

} // namespace pimlet
