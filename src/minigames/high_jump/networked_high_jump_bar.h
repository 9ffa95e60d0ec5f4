// The high-jump bar and its count of failed attempts. Every peer lets its own bar fall, so that a knock is seen at
// once; the server decides whether it counted, and puts the bar back.
#pragma once

#include "engine/audio/sound_event.h"
#include "engine/net/net_component.h"
#include "engine/physics/contact_listener.h"
#include "engine/physics/geometry/solid.h"
#include "minigames/high_jump/high_jump_launcher.h"

namespace pimlet {

class Label;
class NetworkedPimlet;
class RigidBody;

class NetworkedHighJumpBar : public NetComponent, public ContactListener {
public:
    static constexpr std::string_view HIGH_JUMP_FAILED_ATTEMPT_KEY = "HIGH_JUMP_FAILED_ATTEMPT";

    struct Motion {
        Vec3 position;
        Quat rotation;
        Vec3 velocity;
        Vec3 angularVelocity;

        void Serialize(auto& wire) { wire(position, rotation, velocity, angularVelocity); }
    };

    void Describe(Fields& fields) override;

    // On the server: counts the failure if an avatar touched the bar, stands it up, and perhaps throws whoever is on
    // it. A bar that stands up into somebody is held until they step away.
    void ResetBar();

    ServerCall<Motion> RpcServer_Knocked{this, 0, From::AnyClient, &NetworkedHighJumpBar::OnKnockReported};

private:
    void OnCreate() override;
    void OnDestroy() override { m_launcher.ReleaseRider(); }
    void OnStartServer() override;
    void OnStartClient() override;
    void OnStopNetwork() override;
    void OnContactEnter(Collider& other) override;
    void OnFixedUpdate() override;
    void OnUpdate() override;

    void UpdateServer();
    void OnKnockReported(Connection& sender, Motion motion);
    void Blame(NetworkedPimlet& pimlet);
    void CountAttempt();

    void UpdateClient();
    void OnKnockConfirmed(const Motion& motion);
    void OnReset(float launchHeight, Vec3 launchDirection);
    void ShowCount();

    bool IsAvatarInTheWay() const;
    bool IsNearTheBar(const NetworkedPimlet& pimlet) const;
    // Neither knocked nor touched since it last stood up.
    bool IsUntouched() const;
    bool HasArrivedInside(const Collider& avatar) const;
    float Displacement() const;
    bool IsKnocked() const { return Displacement() > m_minDistanceReset; }
    Motion CurrentMotion() const;
    void TakeMotion(const Motion& motion);
    void ApplyReset(float launchHeight, Vec3 launchDirection);
    void StandUp();

    ObserversCall<Motion> RpcClient_Knocked{this, 1, To::Everyone, &NetworkedHighJumpBar::OnKnockConfirmed};
    ObserversCall<float, Vec3> RpcClient_Reset{this, 2, To::Everyone, &NetworkedHighJumpBar::OnReset};
    Synced<int32_t> m_failedAttemptsCount{this, 0};

    float m_minDistanceReset = 0.1f;
    float m_timeBeforeReset = 2;
    float m_maxHorizontalSpeed = 3;
    float m_maxAngularSpeed = 2.5f;
    float m_angularDamping = 1.5f;
    float m_unconfirmedKnockTimeout = 1.5f;
    float m_resetHoldTime = 0.75f;
    int m_achievementFailedAttemptsCount = 30;
    SoundEvent m_barTouchedEventRef;
    Ref<Label> m_failedAttemptsText;
    Ref<RigidBody> m_rb;
    Ref<Collider> m_collider;
    HighJumpLauncher m_launcher;

    Solid m_restSolid;
    Vec3 m_initPosition;
    Quat m_initRotation;
    float m_timeSinceMovement = 0;
    float m_unconfirmedTime = 0;
    float m_settledTime = 0;
    float m_holdTimer = 0;
    bool m_soundPlayed = false;
    bool m_serverKnocked = false;
    bool m_knockReported = false;
    // Whether an avatar touched the bar since it last stood up.
    bool m_wasAttempted = false;
    bool m_isArrivalInside = false;

    // Who reported the knock, until the server sees her at the bar.
    Ref<NetworkedPimlet> m_reporter;
    uint32_t m_reporterObjectId = 0;
    // Avatars are pooled, so the object id tells whether this is still the same player's.
    Ref<NetworkedPimlet> m_lastPimletToFail;
    uint32_t m_lastPimletObjectId = 0;
};

} // namespace pimlet
