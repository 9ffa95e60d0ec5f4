// The small values that riding is worked out in.
#pragma once

#include "engine/scene/scene_object.h"

namespace pimlet {

struct RiderPose {
    Vec3 position;
    Quat rotation;

    static RiderPose Of(const SceneObject& object) { return {object.Position(), object.Rotation()}; }

    RiderPose RelativeTo(const SceneObject& frame) const {
        return {frame.ToLocalPoint(position), glm::conjugate(frame.Rotation()) * rotation};
    }
    // Back in the world, after raising it within the frame.
    RiderPose PlacedIn(const SceneObject& frame, float raise) const {
        return {frame.ToWorldPoint(position + UP * raise), frame.Rotation() * rotation};
    }
    RiderPose Towards(const RiderPose& other, float share) const {
        return {Lerp(position, other.position, share), Slerp(rotation, other.rotation, share)};
    }
};

// What is left of the leap between where a rider was shown and where its new frame puts it.
class RiderOffset {
public:
    static constexpr float TRANSITION_TIME = 0.08f;
    static constexpr float TRANSITION_SNAP_DISTANCE = 6;
    static constexpr float OFFSET_EPSILON = 0.001f;
    static constexpr float ANGLE_EPSILON = 0.1f;

    void Bridge(const RiderPose& from, const RiderPose& to) {
        m_offset = {from.position - to.position, from.rotation * glm::conjugate(to.rotation)};
        if (glm::length(m_offset.position) > TRANSITION_SNAP_DISTANCE) m_offset = {};
    }

    void Decay(float deltaTime) {
        m_offset = m_offset.Towards({}, 1 - std::exp(-deltaTime / TRANSITION_TIME));
        if (!IsPresent()) m_offset = {};
    }

    bool IsPresent() const {
        return glm::length(m_offset.position) > OFFSET_EPSILON ||
               AngleBetween(m_offset.rotation, Quat{}) > ANGLE_EPSILON;
    }

    RiderPose AddedTo(const RiderPose& pose) const {
        return {pose.position + m_offset.position, m_offset.rotation * pose.rotation};
    }

private:
    RiderPose m_offset;
};

} // namespace pimlet
