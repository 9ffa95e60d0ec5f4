/*
 * Sample turns the local pose into the one to send, while StartFrom and Receive feed arriving
 * poses into a timeline that OnUpdate plays back through Show. The last sample is the baseline for
 * the next: it holds the teleport flag, the position that leaps are measured from and the pose to
 * fall back on. StartFrom sets both the baseline and the timeline anew.
 */
#include "engine/net/net_transform.h"

#include "engine/content/fields.h"
#include "engine/net/network_manager.h"

namespace pimlet {

void NetTransform::Describe(Fields& fields) {
    fields("fromServer", m_fromServer)("teleportDistance", m_teleportDistance);
}

void NetTransform::OnCreate() {
    m_companion = Object().GetInChildren<PoseCompanion>(Inactive::Include);
}

StreamedPose NetTransform::Sample() {
    StreamedPose pose{Object().Position(), Object().Rotation(), m_lastSample.teleportFlag};
    // A NaN or infinite pose repeats the previous sample. A requested teleport stays pending,
    // because its flag has not been read yet.
    if (!IsFinite(pose.position) || !IsFinite(pose.rotation)) return m_lastSample;
    const bool leapt = glm::distance(pose.position, m_lastSample.position) > m_teleportDistance;
    // The flag flips instead of being set, so its change marks the jump. With a distance of 4, a
    // move of 5 flips it and one of exactly 4 does not.
    if (std::exchange(m_teleportWanted, false) || leapt) pose.teleportFlag = !pose.teleportFlag;
    if (m_companion) pose.extra = m_companion->Capture();
    return m_lastSample = pose.Quantized();
}

void NetTransform::StartFrom(const PoseEntry& entry) {
    m_lastSample = entry.pose;
    m_timeline.Reset(FromStamp(entry.stamp), entry.pose);
    if (m_companion) m_companion->Forget();
    if (!IsServer() && !IsDrivenHere()) Show({entry.pose, entry.pose, 0});
}

void NetTransform::Receive(const PoseEntry& entry, bool resting, bool mayShow) {
    if (mayShow && IsClient()) {
        m_timeline.Add(FromStamp(entry.stamp), entry.pose, resting, Network().Time().NetworkTime());
    } else {
        // Nobody watches a dedicated server, and its rules are best served by the newest pose.
        Object().SetPose(entry.pose.position, entry.pose.rotation);
    }
}

void NetTransform::OnUpdate() {
    if (m_timeline.IsPlaying() && IsClient()) {
        Show(m_timeline.Advance(Network().Time().NetworkTime(), Clock::UnscaledDeltaTime()));
    }
}

void NetTransform::Show(const PoseTimeline::Moment& moment) {
    Object().SetPose(Lerp(moment.from.position, moment.to.position, moment.fraction),
                     Slerp(moment.from.rotation, moment.to.rotation, moment.fraction));
    if (m_companion) m_companion->Show(moment.from.extra, moment.to.extra, moment.fraction);
}

} // namespace pimlet
