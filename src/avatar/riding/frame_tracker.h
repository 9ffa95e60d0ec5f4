// On the side that controls an avatar: which frame it rides, and where in it. A jump does not leave the frame at once.
#pragma once

#include "avatar/riding/rider_frame.h"

namespace pimlet {

class FrameTracker {
public:
    static constexpr float STICKY_AIR_TIME = 1.5f;
    static constexpr float STICKY_MAX_DISTANCE = 6;
    static constexpr float DETACH_GRACE_TIME = 0.25f;

    // After each step. `underfoot` is empty in the air and on plain ground.
    void Track(RiderFrame underfoot, bool isGrounded, const RiderPose& pose, float deltaTime);
    void Detach();
    void Raise(float height);

    const RiderFrame& Frame() const { return m_frame; }
    // Standing on it, not merely sticking to it.
    bool IsOnFrame() const { return m_onFrame; }
    const RiderPose& LocalPose() const { return m_localPose; }
    RiderPose LocalPoseBetweenSteps(float share) const { return m_previousLocalPose.Towards(m_localPose, share); }

private:
    bool IsStillDetachedFrom(const RiderFrame& underfoot, float deltaTime);
    bool StillSticks(Vec3 position, float deltaTime);

    RiderFrame m_frame;
    bool m_onFrame = false;
    float m_airTime = 0;
    RiderFrame m_detachedFrom;
    float m_detachTime = 0;
    RiderPose m_localPose;
    RiderPose m_previousLocalPose;
};

} // namespace pimlet
