// Where a rider is drawn. Both displays run just before the late step, and say whether they have more to show.
#pragma once

#include <optional>

#include "avatar/riding/frame_tracker.h"

namespace pimlet {

// Somebody else's avatar. Its world pose arrives later than its frame's, so for the rest of the frame the whole object
// is put where the frame says. The physics and the game only ever see the true pose.
class RemoteRiderDisplay {
public:
    static constexpr float LOCAL_SMOOTHING_TIME = 0.04f;
    static constexpr float LOCAL_SNAP_DISTANCE = 2;

    // On an avatar, the local pose is measured from the top of its head.
    void Receive(const RiderFrame& frame, bool onFrame, const RiderPose& localPose);
    bool Show(SceneObject& avatar, float deltaTime);
    void RestoreTruePose(SceneObject& avatar);

    const RiderFrame& Frame() const { return m_frame; }
    bool IsOnFrame() const { return m_onFrame; }
    // The avatar that it rode before a change of frame that is not shown yet.
    PlatformRiderSync* FormerCarrier() const { return m_transition ? m_transition->frame.Carrier() : nullptr; }

private:
    struct Transition {
        RiderFrame frame;
        RiderPose localPose;
        RiderOffset offset;
    };

    void ChangeFrame(const RiderFrame& frame);
    RiderPose PoseBefore(const Transition& transition, const RiderPose& truePose) const;

    RiderFrame m_frame;
    bool m_onFrame = false;
    RiderPose m_localPose;
    RiderPose m_targetPose;
    std::optional<Transition> m_transition;
    RiderOffset m_offset;
    RiderPose m_displayedPose;
    std::optional<RiderPose> m_networkPose; // while the object is elsewhere
};

// The local avatar. It follows its frame in fixed steps, so on a frame that moves between them its model alone is put
// where the frame says.
class OwnRiderDisplay {
public:
    void SetModel(SceneObject& model);
    bool Show(const SceneObject& avatar, const FrameTracker& tracker, float deltaTime);
    void Rest();

private:
    Ref<SceneObject> m_model;
    RiderPose m_restPose;
    RiderFrame m_visualFrame;
    RiderOffset m_offset;
    std::optional<RiderPose> m_displayedPose; // while the model is away from its rest
};

} // namespace pimlet
