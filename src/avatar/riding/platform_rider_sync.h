// Lets an avatar ride networked platforms and other avatars' heads, and look right doing so on every client: while it
// rides, its controller also sends its pose relative to what carries it. It keeps the capsule's height in step too.
#pragma once

#include "avatar/riding/rider_displays.h"
#include "core/messages/avatar_messages.h"
#include "engine/net/net_component.h"

namespace pimlet {

class CharacterMover;
class NetworkedThirdPersonCharacter;

class PlatformRiderSync : public NetComponent {
public:
    using CapsulePose = pimlet::CapsulePose;

    static constexpr float SEND_POSITION_THRESHOLD = 0.001f;
    static constexpr float SEND_ROTATION_THRESHOLD = 0.1f;
    static constexpr uint32_t KEEP_ALIVE_TICKS = 10;
    static constexpr float MIN_ROTATION_LENGTH = 0.001f;

    // The two steps of the frame loop: early in the frame, and just before the late step.
    static void RestoreNetworkPoses();
    static void UpdateActiveRiders();

    void Describe(Fields& fields) override;

    // The avatar that this one stands on, or null.
    PlatformRiderSync* StandingOnPimlet() const;
    void DetachFromPlatform() { m_tracker.Detach(); }

    // A disguise's size, whatever the stance.
    void SetCapsuleOverride(float radius, float height);
    void ClearCapsuleOverride();

    float Height() const;
    // It takes a moment to follow Height.
    float DisplayedHeight() const;

private:
    struct SentFrame {
        RiderFrame frame;
        bool onFrame = false;
        RiderPose localPose;
        uint32_t tick = 0;
    };

    struct CapsuleSize {
        float radius;
        float height;
    };

    struct HeightBlend {
        float from = 0;
        float to = 0;
        double start = -std::numeric_limits<double>::infinity();
    };

    void OnCreate() override;
    void OnStartServer() override;
    void OnStartClient() override;
    void OnStopNetwork() override;

    void StartControlling();
    void TrackFrame(float deltaTime);
    void SendFrame();
    bool HasMovedSinceSent() const;
    void OnServerSetFrame(Ref<NetComponent> frame, bool onFrame, Vec3 position, Quat rotation, uint32_t tick);
    void OnObserversSetFrame(Ref<NetComponent> frame, bool onFrame, Vec3 position, Quat rotation, uint32_t tick);
    void UpdateIgnoredCarrier();
    void RegisterForDisplay();
    void ResolveDisplay();

    CharacterMover& Mover() const;
    CapsulePose CurrentPose() const;
    float PoseHeight(CapsulePose pose) const;
    void OnStanceChanged();
    void OnServerSetCapsulePose(CapsulePose pose);
    void FitCapsule(bool blend);
    void ShiftRiders(float height);

    Synced<CapsulePose> m_capsulePose{this, 0, CapsulePose::Standing};
    ServerCall<Ref<NetComponent>, bool, Vec3, Quat, uint32_t> ServerSetFrame{this, 0, From::Owner,
                                                                             &PlatformRiderSync::OnServerSetFrame};
    ObserversCall<Ref<NetComponent>, bool, Vec3, Quat, uint32_t> ObserversSetFrame{
        this, 1, To::AllButOwner, &PlatformRiderSync::OnObserversSetFrame};
    ServerCall<CapsulePose> ServerSetCapsulePose{this, 2, From::Owner, &PlatformRiderSync::OnServerSetCapsulePose};

    float m_crouchBlendTime = 0.15f;
    Ref<NetworkedThirdPersonCharacter> m_character;

    bool m_isControlling = false;
    FrameTracker m_tracker;
    SentFrame m_sent;
    CapsulePose m_controllerPose = CapsulePose::Standing;

    uint32_t m_receivedTick = 0;
    Ref<PlatformRiderSync> m_ignoredCarrier;
    RemoteRiderDisplay m_remoteDisplay;
    OwnRiderDisplay m_ownDisplay;
    bool m_isActive = false;
    int64_t m_resolvedFrame = -1;

    float m_defaultRadius = 0;
    float m_fittedHeight = 0; // the character resizes the capsule before it says so
    std::optional<CapsuleSize> m_capsuleOverride;
    HeightBlend m_heightBlend;
};

} // namespace pimlet
