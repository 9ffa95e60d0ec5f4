/*
 * Follows the object a rider stands on and keeps the rider's current and previous pose relative to
 * it. Track runs once per step; short hops keep the frame, while Detach drops it and holds off the
 * same one for a grace time.
 */
#include "avatar/riding/frame_tracker.h"

namespace pimlet {

void FrameTracker::Track(RiderFrame underfoot, bool isGrounded, const RiderPose& pose, float deltaTime) {
    if (m_frame.IsLost()) m_frame = {};
    const RiderFrame before = m_frame;
    if (IsStillDetachedFrom(underfoot, deltaTime)) underfoot = {};

    m_onFrame = underfoot.IsSet();
    if (m_onFrame) {
        m_frame = underfoot;
        m_airTime = 0;
    } else if (m_frame.IsSet() && (isGrounded || !StillSticks(pose.position, deltaTime))) {
        m_frame = {};
    }
    if (!m_frame.IsSet()) return;

    m_previousLocalPose = std::exchange(m_localPose, pose.RelativeTo(m_frame.Object()));
    // The earlier pose was relative to another object, so on a new frame both start equal.
    if (m_frame != before) m_previousLocalPose = m_localPose;
}

void FrameTracker::Detach() {
    if (!m_frame.IsSet()) return;
    m_detachedFrom = std::exchange(m_frame, {});
    m_detachTime = 0;
    m_onFrame = false;
}

void FrameTracker::Raise(float height) {
    m_localPose.position.y += height;
    m_previousLocalPose.position.y += height;
}

bool FrameTracker::IsStillDetachedFrom(const RiderFrame& underfoot, float deltaTime) {
    m_detachTime += deltaTime;
    // Stepping onto anything else, or having nothing underfoot, ends the grace early.
    if (underfoot != m_detachedFrom || m_detachTime > DETACH_GRACE_TIME) m_detachedFrom = {};
    return m_detachedFrom.IsSet();
}

bool FrameTracker::StillSticks(Vec3 position, float deltaTime) {
    m_airTime += deltaTime;
    return m_airTime <= STICKY_AIR_TIME &&
           DistanceSq(position, m_frame.Object().Position()) <= STICKY_MAX_DISTANCE * STICKY_MAX_DISTANCE;
}

} // namespace pimlet
