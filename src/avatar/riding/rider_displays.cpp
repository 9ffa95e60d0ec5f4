/*
 * Works out where a rider's frame puts it, adds an offset that fades after a change of frame, and
 * moves the avatar or its model there. A remote rider gets its target through Receive and eases
 * towards it in Show, which takes the avatar's current pose as the true one, so RestoreTruePose
 * must have run since the last Show. The own rider reads its tracker instead, and Rest puts its
 * model back.
 */
#include "avatar/riding/rider_displays.h"

#include "engine/base/clock.h"

namespace pimlet {

void RemoteRiderDisplay::Receive(const RiderFrame& frame, bool onFrame, const RiderPose& localPose) {
    if (frame != m_frame) {
        ChangeFrame(frame);
        // The old local pose means nothing in the new frame, so easing from it would sweep the
        // rider across.
        m_localPose = localPose;
    }
    m_targetPose = localPose;
    m_onFrame = onFrame;
}

// Of several changes in one frame, the first knows where the rider was last seen.
void RemoteRiderDisplay::ChangeFrame(const RiderFrame& frame) {
    if (!m_transition) m_transition = {m_frame, m_localPose, m_offset};
    m_frame = frame;
}

bool RemoteRiderDisplay::Show(SceneObject& avatar, float deltaTime) {
    if (m_frame.IsLost()) ChangeFrame({});
    const RiderPose truePose = RiderPose::Of(avatar);

    const bool isFarOff = glm::distance(m_localPose.position, m_targetPose.position) > LOCAL_SNAP_DISTANCE;
    // The share depends on elapsed time, not on the frame rate: 0.04 seconds close 63% of the gap,
    // in one step or in two.
    m_localPose = m_localPose.Towards(m_targetPose, isFarOff ? 1 : 1 - std::exp(-deltaTime / LOCAL_SMOOTHING_TIME));
    m_offset.Decay(deltaTime);

    const RiderPose pose =
        m_frame.IsSet() ? m_localPose.PlacedIn(m_frame.Object(), m_frame.DisplayedCarrierHeight()) : truePose;
    if (const auto transition = std::exchange(m_transition, {}))
        m_offset.Bridge(PoseBefore(*transition, truePose), pose);

    m_displayedPose = m_offset.AddedTo(pose);
    if (!m_frame.IsSet() && !m_offset.IsPresent()) return false;
    m_networkPose = truePose;
    avatar.SetPose(m_displayedPose.position, m_displayedPose.rotation);
    return true;
}

RiderPose RemoteRiderDisplay::PoseBefore(const Transition& transition, const RiderPose& truePose) const {
    const RiderFrame& frame = transition.frame;
    // A lost frame cannot place anything any more, so the last shown pose stands in.
    if (frame.IsLost()) return m_displayedPose;
    if (!frame.IsSet()) return transition.offset.AddedTo(truePose);
    return transition.offset.AddedTo(transition.localPose.PlacedIn(frame.Object(), frame.DisplayedCarrierHeight()));
}

void RemoteRiderDisplay::RestoreTruePose(SceneObject& avatar) {
    if (const auto pose = std::exchange(m_networkPose, {})) avatar.SetPose(pose->position, pose->rotation);
}

void OwnRiderDisplay::SetModel(SceneObject& model) {
    m_model = &model;
    m_restPose = {model.LocalPosition(), model.LocalRotation()};
}

bool OwnRiderDisplay::Show(const SceneObject& avatar, const FrameTracker& tracker, float deltaTime) {
    if (!m_model) return false;
    const RiderFrame frame = tracker.Frame().IsSmoothed() && tracker.Frame().IsLive() ? tracker.Frame() : RiderFrame();
    RiderPose base = RiderPose::Of(avatar);
    if (frame.IsSet()) {
        // The tracked pose stands on the carrier's full height. If that is 1.8 and 1.4 is
        // displayed, the rider is drawn 0.4 lower, on the visible head.
        const float stillToGrow = frame.CarrierHeight() - frame.DisplayedCarrierHeight();
        base = tracker.LocalPoseBetweenSteps(Clock::FixedAlpha()).PlacedIn(frame.Object(), -stillToGrow);
    }

    m_offset.Decay(deltaTime);
    // On the first show nothing was displayed yet, so the leap starts at the avatar itself.
    if (std::exchange(m_visualFrame, frame) != frame)
        m_offset.Bridge(m_displayedPose.value_or(RiderPose::Of(avatar)), base);
    if (!frame.IsSet() && !m_offset.IsPresent()) {
        Rest();
        return false;
    }

    const RiderPose shown = m_displayedPose.emplace(m_offset.AddedTo(base));
    m_model->SetPose(shown.position + shown.rotation * m_restPose.position, shown.rotation * m_restPose.rotation);
    return true;
}

void OwnRiderDisplay::Rest() {
    m_visualFrame = {};
    m_offset = {};
    if (!std::exchange(m_displayedPose, {}) || !m_model) return;
    m_model->SetLocalPosition(m_restPose.position);
    m_model->SetLocalRotation(m_restPose.rotation);
}

} // namespace pimlet
