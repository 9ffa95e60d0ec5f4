/*
 * Lets a physical bar fall when an avatar hits it, and stands it up again after a while. Server
 * and clients each move a bar of their own, and its distance from the starting place tells whether
 * it is knocked. A client reports the knock it sees, the server takes over that motion and
 * confirms it to everyone, and after a wait it sends the reset along with a rolled launch. StandUp
 * ends each round: it clears the round's flags and begins a hold in which the bar is kinematic and
 * reported knocks are refused.
 */
#include "minigames/high_jump/networked_high_jump_bar.h"

#include "avatar/networked_pimlet.h"
#include "core/localization/l10n.h"
#include "core/saves/save_utils.h"
#include "engine/audio/audio.h"
#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/net/connection.h"
#include "engine/physics/character/character.h"
#include "engine/physics/physics.h"

namespace pimlet {
namespace {

// Smaller than the default knock distance of 0.1, so a client's bar that was nudged by 0.05 is not
// knocked, yet counts as out of place and is put back by UpdateClient.
constexpr float UNCONFIRMED_MOVE_DISTANCE = 0.03f;
constexpr float MAX_REPORTER_DISTANCE = 6;
constexpr float MAX_REPORTED_DISPLACEMENT = 1.5f;
constexpr float MAX_REPORTED_SPEED = 8;
constexpr float MAX_REPORTED_ANGULAR_SPEED = 20;
constexpr float MIN_ROTATION_LENGTH = 0.001f;
constexpr float MIN_INERTIA = 0.05f;
constexpr float SETTLED_SPEED = 0.15f;
constexpr float SETTLED_ANGULAR_SPEED = 0.5f;
constexpr float SETTLED_TIME = 0.2f;
constexpr float TOUCH_FORCE = 20;
constexpr float COUNT_SEND_INTERVAL = 1;
constexpr float IN_THE_WAY_MARGIN = 0.05f;
constexpr float IN_THE_WAY_RECHECK = 0.1f;
// A run or a jump meets the bar at its surface; an avatar that first touches it this deep was put there.
constexpr float ARRIVED_INSIDE_DEPTH = 0.2f;
// How near to the standing bar the server must see whoever reports a knock, before the bar stands again, for it to be
// their failed attempt. Her own screen is ahead of the server's, so the server looks until the reset.
constexpr float REPORTER_REACH = 0.75f;

// A NaN compares false with every limit, so it would slip through the distance checks in
// OnKnockReported. The rotation needs some length because it is normalized later.
bool IsWellFormed(const NetworkedHighJumpBar::Motion& motion) {
    const float rotationLength = glm::length(motion.rotation);
    return IsFinite(motion.position) && IsFinite(motion.velocity) && IsFinite(motion.angularVelocity) &&
           std::isfinite(rotationLength) && rotationLength >= MIN_ROTATION_LENGTH;
}

} // namespace

void NetworkedHighJumpBar::Describe(Fields& fields) {
    fields.Required("rb", m_rb)("failedAttemptsText", m_failedAttemptsText)("barTouchedEventRef", m_barTouchedEventRef);
    fields("minDistanceReset", m_minDistanceReset)("timeBeforeReset", m_timeBeforeReset);
    fields("maxHorizontalSpeed", m_maxHorizontalSpeed)("maxAngularSpeed", m_maxAngularSpeed);
    fields("angularDamping", m_angularDamping)("unconfirmedKnockTimeout", m_unconfirmedKnockTimeout);
    fields("resetHoldTime", m_resetHoldTime)("achievementFailedAttemptsCount", m_achievementFailedAttemptsCount);
    m_launcher.Describe(fields);
}

void NetworkedHighJumpBar::OnCreate() {
    m_initPosition = m_rb->Object().Position();
    m_initRotation = m_rb->Object().Rotation();
    m_collider = m_rb->Object().Get<Collider>();
    // Kept from the standing pose, so that later tests can ask about the place where the bar
    // stands while the bar itself lies elsewhere.
    m_restSolid = m_collider->WorldSolid();
    m_rb->MinInertia = MIN_INERTIA;
    m_rb->MaxAngularSpeed = m_maxAngularSpeed;
    m_rb->AngularDamping = m_angularDamping;
    m_rb->SetKinematic(false);

    m_failedAttemptsCount.SetSendInterval(COUNT_SEND_INTERVAL);
    m_failedAttemptsCount.Changed.Connect(this, [this](int32_t, int32_t, NetSide) { ShowCount(); });
    L10n::LocaleChanged().Connect(this, &NetworkedHighJumpBar::ShowCount);
}

void NetworkedHighJumpBar::OnStartServer() {
    m_failedAttemptsCount = SaveUtils::LoadOr<int32_t>(HIGH_JUMP_FAILED_ATTEMPT_KEY, 0);
}

void NetworkedHighJumpBar::OnStartClient() {
    m_rb->SetInterpolated(true);
    ShowCount();
}

// Or the next game would begin with a knock from this one.
void NetworkedHighJumpBar::OnStopNetwork() {
    m_launcher.ReleaseRider();
    m_lastPimletToFail = m_reporter = nullptr;
    if (m_rb) StandUp();
}

// Runs on every peer, but only the server notes who touched the bar. An avatar found deep inside
// an untouched bar is just flagged here, and the next OnUpdate stands the bar up again.
void NetworkedHighJumpBar::OnContactEnter(Collider& other) {
    auto* pimlet = other.Object().GetInParents<NetworkedPimlet>();
    if (!pimlet) return;
    if (IsUntouched() && HasArrivedInside(other)) {
        m_isArrivalInside = true;
        return;
    }
    if (IsServer()) Blame(*pimlet);
    m_rb->AddForce(m_rb->Object().Forward() * TOUCH_FORCE);
}

void NetworkedHighJumpBar::OnFixedUpdate() {
    if (m_rb->IsKinematic()) return;
    // Only the sideways speed is limited; the fall keeps its own.
    m_rb->Velocity = ClampLength(Horizontal(m_rb->Velocity), m_maxHorizontalSpeed) + UP * m_rb->Velocity.y;

    // A bar that lies nearly still after a knock is frozen once this has lasted 0.2 seconds. The
    // knock is required because a standing bar is just as still, and must stay free to be hit.
    const bool isSettling = IsKnocked() && glm::length(m_rb->Velocity) < SETTLED_SPEED &&
                            glm::length(m_rb->AngularVelocity) < SETTLED_ANGULAR_SPEED;
    m_settledTime = isSettling ? m_settledTime + Clock::DeltaTime() : 0;
    if (m_settledTime > SETTLED_TIME) m_rb->SetKinematic(true);
}

void NetworkedHighJumpBar::OnUpdate() {
    if (!IsSpawned()) return;
    m_launcher.Update();
    // Somebody who teleports or spawns into the standing bar has not tried to jump it: it stands as it was, and waits
    // for them as it would after a reset.
    if (std::exchange(m_isArrivalInside, false)) StandUp();
    // By default the bar is held for 0.75 seconds. Then it is let go, or, with an avatar in the
    // way, held for another 0.1 seconds and checked again. Knocks are looked at from the frame
    // after it is let go.
    if (m_holdTimer > 0) {
        m_holdTimer -= Clock::DeltaTime();
        if (m_holdTimer > 0) return;
        // Let go inside an avatar, the bar would knock itself down on them, and again after every reset.
        if (IsAvatarInTheWay()) {
            m_holdTimer = IN_THE_WAY_RECHECK;
        } else {
            m_rb->SetKinematic(false);
        }
        return;
    }
    // The exchange comes last, so the flag is spent only when a client's bar is really knocked,
    // and the sound plays once until the bar stands up again.
    if (IsClient() && IsKnocked() && !std::exchange(m_soundPlayed, true)) {
        Audio::PlayOneShotAttached(m_barTouchedEventRef, &Object());
    }
    if (IsServer()) {
        UpdateServer();
    } else {
        UpdateClient();
    }
}

// The server

void NetworkedHighJumpBar::UpdateServer() {
    // Looked at before the reset below, so that the last frame still counts. The id check drops a
    // pooled avatar that has passed to another player, and the exchange makes one report blame at
    // most once.
    if (m_reporter && m_reporter->ObjectId() == m_reporterObjectId && IsNearTheBar(*m_reporter))
        Blame(*std::exchange(m_reporter, nullptr));
    if (m_serverKnocked) {
        m_timeSinceMovement += Clock::DeltaTime();
        if (m_timeSinceMovement > m_timeBeforeReset) ResetBar();
    } else if (IsKnocked()) {
        m_serverKnocked = true;
        // The motion goes along for clients whose own bar still stands.
        RpcClient_Knocked(CurrentMotion());
    }
}

// Reports are refused while the bar is already down or held, and when the reporter or the reported
// place is too far from the start. Excessive speed is merely cut: a bar reported at 12 falls on at
// 8.
void NetworkedHighJumpBar::OnKnockReported(Connection& sender, Motion motion) {
    NetworkedPimlet* reporter = NetworkedPimlet::Find(sender.ClientId());
    if (m_serverKnocked || m_holdTimer > 0 || !reporter || !IsWellFormed(motion)) return;
    if (glm::distance(reporter->Object().Position(), m_initPosition) > MAX_REPORTER_DISTANCE) return;
    if (glm::distance(motion.position, m_initPosition) > MAX_REPORTED_DISPLACEMENT) return;

    // The bar falls for everybody at once, but the failure is the reporter's only where the server sees her at it.
    m_reporter = reporter;
    m_reporterObjectId = reporter->ObjectId();
    TakeMotion({motion.position, glm::normalize(motion.rotation), ClampLength(motion.velocity, MAX_REPORTED_SPEED),
                ClampLength(motion.angularVelocity, MAX_REPORTED_ANGULAR_SPEED)});
}

void NetworkedHighJumpBar::Blame(NetworkedPimlet& pimlet) {
    m_lastPimletToFail = &pimlet;
    m_lastPimletObjectId = pimlet.ObjectId();
    // Separate from the avatar, so that the public count still grows when whoever touched the bar
    // has left before the reset.
    m_wasAttempted = true;
}

void NetworkedHighJumpBar::ResetBar() {
    if (!RequireServer()) return;
    // Only an avatar that ran or jumped into the standing bar has failed; a bar that fell on its own has not.
    if (m_wasAttempted) {
        CountAttempt();
        m_failedAttemptsCount = m_failedAttemptsCount + 1;
        SaveUtils::SaveInBackground(HIGH_JUMP_FAILED_ATTEMPT_KEY, m_failedAttemptsCount.Get());
    }

    const float height = m_launcher.RollLaunchHeight(Random::Shared());
    const Vec3 direction = m_launcher.RollLaunchDirection(Random::Shared());
    // Rolled once and sent, so that all peers use the same throw. The server applies it here
    // because OnReset skips it there.
    ApplyReset(height, direction);
    RpcClient_Reset(height, direction);
}

void NetworkedHighJumpBar::CountAttempt() {
    NetworkedPimlet* pimlet = m_lastPimletToFail.Get();
    if (!pimlet || !pimlet->IsSpawned() || pimlet->ObjectId() != m_lastPimletObjectId || pimlet->IsBot()) return;
    // Equality rather than a lower limit, so the unlock is sent on reaching the count, by default
    // the 30th attempt, and not on each one after it.
    if (++pimlet->HighJumpAttempts == m_achievementFailedAttemptsCount) {
        pimlet->RpcClient_UnlockAchievement.ToOwner(AchievementId::HIGH_JUMP);
    }
}

// A client. A host's shares the server's bar, and has nothing to follow.

void NetworkedHighJumpBar::UpdateClient() {
    // Once the server has confirmed the knock, its reset alone stands the bar up.
    if (m_serverKnocked) return;
    if (IsKnocked() && !std::exchange(m_knockReported, true)) RpcServer_Knocked(CurrentMotion());
    // The timer starts over whenever the bar is back within 0.03 of its place. If no confirmation
    // comes in 1.5 seconds by default, the client stands its bar up by itself, without a launch.
    m_unconfirmedTime = Displacement() > UNCONFIRMED_MOVE_DISTANCE ? m_unconfirmedTime + Clock::DeltaTime() : 0;
    if (m_unconfirmedTime > m_unconfirmedKnockTimeout) ApplyReset(0, UP);
}

void NetworkedHighJumpBar::OnKnockConfirmed(const Motion& motion) {
    if (IsServer()) return;
    m_serverKnocked = true;
    // A bar that is already falling here keeps its own motion, as taking the server's would make
    // it jump on screen.
    if (Displacement() <= UNCONFIRMED_MOVE_DISTANCE) TakeMotion(motion);
}

void NetworkedHighJumpBar::OnReset(float launchHeight, Vec3 launchDirection) {
    if (!IsServer()) ApplyReset(launchHeight, launchDirection);
}

void NetworkedHighJumpBar::ShowCount() {
    if (!IsClient() || !m_failedAttemptsText) return;
    m_failedAttemptsText->SetText(L10n::Format(L10n::UI, "high_jump.attempts", m_failedAttemptsCount.Get()));
}

// Every peer

bool NetworkedHighJumpBar::IsAvatarInTheWay() const {
    const auto isAvatar = [](const Collider& other) { return other.Object().GetInParents<NetworkedPimlet>(); };
    // Shrinking by a negative margin grows the shape, here by 0.05 on the bar's present place.
    return Physics::AnyOverlap(m_collider->WorldSolid().Shrunk(-IN_THE_WAY_MARGIN),
                               {.layers = LayerMask::Named({"Player", "OtherPlayers"}), .accept = isAvatar});
}

bool NetworkedHighJumpBar::IsNearTheBar(const NetworkedPimlet& pimlet) const {
    const auto isTheirs = [&](const Collider& other) {
        return other.Object().GetInParents<NetworkedPimlet>() == &pimlet;
    };
    // Tested against the standing pose, grown by the reach, since the bar may have fallen away
    // from the jumper by now.
    return Physics::AnyOverlap(m_restSolid.Shrunk(-REPORTER_REACH),
                               {.layers = LayerMask::Named({"Player", "OtherPlayers"}), .accept = isTheirs});
}

bool NetworkedHighJumpBar::IsUntouched() const {
    return !m_wasAttempted && !m_serverKnocked && !m_knockReported;
}

bool NetworkedHighJumpBar::HasArrivedInside(const Collider& avatar) const {
    const std::optional<Penetration> overlap = ComputePenetration(avatar.WorldSolid(), m_restSolid);
    return overlap && overlap->depth > ARRIVED_INSIDE_DEPTH;
}

// Looks at the position alone, so a bar that merely turns on the spot is not knocked.
float NetworkedHighJumpBar::Displacement() const {
    return glm::distance(m_rb->Position(), m_initPosition);
}

NetworkedHighJumpBar::Motion NetworkedHighJumpBar::CurrentMotion() const {
    return {m_rb->Position(), m_rb->Rotation(), m_rb->Velocity, m_rb->AngularVelocity};
}

// Also ends any hold, so that a confirmed knock can move a bar that was just waiting. StandUp
// therefore has to set its hold and its kinematic state after calling this.
void NetworkedHighJumpBar::TakeMotion(const Motion& motion) {
    m_holdTimer = m_settledTime = 0;
    m_rb->SetKinematic(false);
    m_rb->Teleport(motion.position, motion.rotation);
    m_rb->Velocity = motion.velocity;
    m_rb->AngularVelocity = motion.angularVelocity;
}

void NetworkedHighJumpBar::ApplyReset(float launchHeight, Vec3 launchDirection) {
    // Found before StandUp moves the bar, as afterwards it may no longer be under or beside the
    // avatar.
    Character* rider = m_launcher.GetLocalRider(*m_collider);
    StandUp();
    if (!rider) return;
    // Left alone, the rider would be carried along as on any platform.
    rider->Mover().SetPosition(rider->Mover().Position(), true);
    // Zero height means no launch, and Launch divides by the upward part of the direction.
    if (launchHeight > 0 && launchDirection.y > 0)
        m_launcher.Launch(*rider, *m_collider, launchHeight, launchDirection);
}

// The last avatar to fail is not cleared here, but it is not read again until Blame sets the
// attempt flag anew.
void NetworkedHighJumpBar::StandUp() {
    TakeMotion({m_initPosition, m_initRotation, {}, {}});
    m_rb->SetKinematic(true);
    m_holdTimer = m_resetHoldTime;
    m_timeSinceMovement = m_unconfirmedTime = 0;
    m_soundPlayed = m_serverKnocked = m_knockReported = m_wasAttempted = m_isArrivalInside = false;
    m_reporter = nullptr;
}

} // namespace pimlet
