// Shows an object's world position and rotation on every peer. Its owner moves it, or the server when it has no owner
// or `fromServer` is set; everyone else sees it glide between the poses that arrive.
#pragma once

#include "engine/net/net_component.h"
#include "engine/net/streaming/pose_timeline.h"

namespace pimlet {

// A component on or under a NetTransform's object whose state travels with every pose, and is shown in step with it.
class PoseCompanion : public Component {
public:
    virtual PoseExtra Capture() = 0;
    virtual void Show(const PoseExtra& from, const PoseExtra& to, float fraction) = 0;
    // The object starts anew, perhaps as somebody else.
    virtual void Forget() = 0;
};

class NetTransform : public NetComponent {
public:
    void Describe(Fields& fields) override;

    // Makes the others jump to the next pose instead of gliding. A leap of over `teleportDistance` does so by itself.
    void Teleport() { m_teleportWanted = true; }

    bool IsOwnerDriven() const { return HasOwner() && !m_fromServer; }
    bool IsDrivenHere() const { return IsOwnerDriven() ? IsOwner() : IsServer(); }

    // The rest is for the framework.
    StreamedPose Sample();
    void StartFrom(const PoseEntry& entry);
    // `mayShow` is false where no client runs in this process, which spares asking whether this object is shown.
    void Receive(const PoseEntry& entry, bool resting, bool mayShow = true);

private:
    void OnCreate() override;
    void OnUpdate() override;
    // Before the game's components, which then see this frame's pose.
    int StepOrder() const override { return -100; }

    void Show(const PoseTimeline::Moment& moment);

    bool m_fromServer = false;
    float m_teleportDistance = 4;
    Ref<PoseCompanion> m_companion;
    StreamedPose m_lastSample;
    bool m_teleportWanted = false;
    PoseTimeline m_timeline;
};

} // namespace pimlet
