/*
 * Follows what an avatar stands on where it is controlled, sends its pose relative to that, and
 * draws it from the same data elsewhere. Simulation steps feed the tracker, the end of a network
 * tick sends what changed, and the server passes it on to the observers, who hand it to their
 * display. In the frame loop, RestoreNetworkPoses has to come before UpdateActiveRiders, which
 * takes the pose it finds for the true one. Stance and disguise changes meet in FitCapsule, which
 * also moves the riders on top.
 */
#include "avatar/riding/platform_rider_sync.h"

#include "avatar/look/pimlet_skin.h"
#include "avatar/movement/networked_third_person_character.h"
#include "engine/base/process_wide.h"
#include "engine/net/network_manager.h"

namespace pimlet {
namespace {

using Riders = std::vector<Ref<PlatformRiderSync>>;

// A smaller change leaves m_fittedHeight as it was, so several small ones still add up until they
// count.
constexpr float MIN_HEIGHT_CHANGE = 0.001f;

ProcessWide<Riders> s_controllers;
// Those with something to show. Only they can be away from their true pose.
ProcessWide<Riders> s_active;

} // namespace

void PlatformRiderSync::Describe(Fields& fields) {
    fields("crouchBlendTime", m_crouchBlendTime);
}

void PlatformRiderSync::OnCreate() {
    m_character = Object().Get<NetworkedThirdPersonCharacter>();
    if (auto* skin = Object().GetInChildren<PimletSkin>(Inactive::Include)) m_ownDisplay.SetModel(skin->Object());
    m_defaultRadius = Mover().Radius();
    m_fittedHeight = Mover().Height();
    // A controller fits its capsule to m_controllerPose, so a synced value that arrives late
    // cannot undo its newer stance.
    m_capsulePose.Changed.Connect(this, [this](CapsulePose, CapsulePose, NetSide) { FitCapsule(true); });
}

void PlatformRiderSync::OnStartServer() {
    HasOwner() ? FitCapsule(false) : StartControlling();
}

void PlatformRiderSync::OnStartClient() {
    IsOwner() ? StartControlling() : FitCapsule(false);
}

void PlatformRiderSync::StartControlling() {
    m_isControlling = true;
    m_controllerPose = CurrentPose();
    m_character->Simulated.Connect(this, &PlatformRiderSync::TrackFrame);
    for (Signal<>* stance : {&m_character->Crouched, &m_character->Uncrouched, &m_character->SittingChanged}) {
        stance->Connect(this, &PlatformRiderSync::OnStanceChanged);
    }
    Network().Time().AfterTick.Connect(this, &PlatformRiderSync::SendFrame);
    s_controllers->push_back(this);
}

// The order matters: the true pose goes back before the display that remembers it is cleared, and
// the cleared display makes StandingOnPimlet null, so that UpdateIgnoredCarrier turns the
// collision on again. The received tick returns to 0, or a later spawn with lower ticks would be
// ignored.
void PlatformRiderSync::OnStopNetwork() {
    m_isControlling = m_isActive = false;
    m_character->Simulated.Disconnect(this);
    for (Signal<>* stance : {&m_character->Crouched, &m_character->Uncrouched, &m_character->SittingChanged}) {
        stance->Disconnect(this);
    }
    Network().Time().AfterTick.Disconnect(this);
    std::erase(*s_controllers, Ref(this));
    std::erase(*s_active, Ref(this));

    m_remoteDisplay.RestoreTruePose(Object());
    m_remoteDisplay = {};
    m_ownDisplay.Rest();
    UpdateIgnoredCarrier();
    m_tracker = {};
    m_sent = {};
    m_receivedTick = 0;

    m_capsuleOverride.reset();
    m_heightBlend = {};
    Mover().SetDimensions(m_defaultRadius, m_character->GetHeight());
    m_fittedHeight = Height();
}

PlatformRiderSync* PlatformRiderSync::StandingOnPimlet() const {
    if (m_isControlling) return m_tracker.IsOnFrame() ? m_tracker.Frame().Carrier() : nullptr;
    return m_remoteDisplay.IsOnFrame() ? m_remoteDisplay.Frame().Carrier() : nullptr;
}

void PlatformRiderSync::TrackFrame(float deltaTime) {
    const RigidBody* platform = Mover().Platform();
    const RiderFrame underfoot(platform ? platform->Object().Get<NetComponent>() : nullptr, *this);
    m_tracker.Track(underfoot, Mover().IsGrounded(), {Mover().Position(), Mover().Rotation()}, deltaTime);
    if (m_tracker.Frame().IsSet() && IsOwner()) RegisterForDisplay();
}

void PlatformRiderSync::SendFrame() {
    const RiderFrame& frame = m_tracker.Frame();
    const uint32_t tick = Network().Time().LocalTick();
    const bool hasChanged = frame != m_sent.frame || m_tracker.IsOnFrame() != m_sent.onFrame;
    // A rider at rest repeats its pose: last sent at tick 100, it is sent again at 110. That also
    // makes up for a lost unreliable message.
    const bool isDue = frame.IsLive() && (HasMovedSinceSent() || tick - m_sent.tick >= KEEP_ALIVE_TICKS);
    if (!hasChanged && !isDue) return;

    m_sent = {frame, m_tracker.IsOnFrame(), m_tracker.LocalPose(), tick};
    const Channel channel = hasChanged ? Channel::Reliable : Channel::Unreliable;
    // From the carrier's top, so that a crouch need not arrive everywhere at the same time.
    const Vec3 position = m_sent.localPose.position - UP * frame.CarrierHeight();
    if (IsServer()) {
        ObserversSetFrame.Send(channel, frame.Source(), m_sent.onFrame, position, m_sent.localPose.rotation, tick);
    } else {
        ServerSetFrame.Send(channel, frame.Source(), m_sent.onFrame, position, m_sent.localPose.rotation, tick);
    }
}

// Measured from the last pose sent, not from the last tick, so slow drift adds up: at 0.0004 a
// tick, the third tick makes 0.0012 and passes the threshold.
bool PlatformRiderSync::HasMovedSinceSent() const {
    const RiderPose& now = m_tracker.LocalPose();
    return glm::distance(now.position, m_sent.localPose.position) > SEND_POSITION_THRESHOLD ||
           AngleBetween(now.rotation, m_sent.localPose.rotation) > SEND_ROTATION_THRESHOLD;
}

void PlatformRiderSync::OnServerSetFrame(Ref<NetComponent> frame, bool onFrame, Vec3 position, Quat rotation,
                                         uint32_t tick) {
    // One NaN or infinite coordinate makes the whole sum non-finite, so a single test covers all
    // three. A rotation of almost no length could not be normalized below. Such a message is
    // dropped whole.
    const bool isSound = std::isfinite(position.x + position.y + position.z) && IsFinite(rotation) &&
                         glm::length(rotation) >= MIN_ROTATION_LENGTH;
    if (isSound) ObserversSetFrame.Send(CallChannel(), frame, onFrame, position, glm::normalize(rotation), tick);
}

void PlatformRiderSync::OnObserversSetFrame(Ref<NetComponent> frame, bool onFrame, Vec3 position, Quat rotation,
                                            uint32_t tick) {
    // Unreliable messages can overtake each other: once tick 52 is in, a late 50 is dropped, and
    // so is a second 52.
    if (m_isControlling || tick <= m_receivedTick) return;
    m_receivedTick = tick;
    m_remoteDisplay.Receive({frame.Get(), *this}, onFrame, {position, rotation});
    UpdateIgnoredCarrier();
    RegisterForDisplay();
}

// The rider's true pose trails its carrier, who would otherwise bump its head on it.
void PlatformRiderSync::UpdateIgnoredCarrier() {
    PlatformRiderSync* carrier = StandingOnPimlet();
    if (carrier && !carrier->m_isControlling) carrier = nullptr;
    if (carrier == m_ignoredCarrier.Get()) return;
    // The old carrier collides with this rider again before the new one stops, so one carrier at
    // most ignores it.
    if (m_ignoredCarrier) m_ignoredCarrier->Mover().IgnoreCollision(Mover().Capsule(), false);
    if (carrier) carrier->Mover().IgnoreCollision(Mover().Capsule());
    m_ignoredCarrier = carrier;
}

void PlatformRiderSync::RegisterForDisplay() {
    if (!std::exchange(m_isActive, true)) s_active->push_back(this);
}

void PlatformRiderSync::RestoreNetworkPoses() {
    for (Ref<PlatformRiderSync> rider : *s_active) {
        if (rider) rider->m_remoteDisplay.RestoreTruePose(rider->Object());
    }
}

void PlatformRiderSync::UpdateActiveRiders() {
    for (Ref<PlatformRiderSync> rider : *s_active) {
        if (rider) rider->ResolveDisplay();
    }
    std::erase_if(*s_active, [](Ref<PlatformRiderSync> rider) { return !rider || !rider->m_isActive; });
}

// Carriers first. Marking the frame before asking them also ends a circle of avatars that claim to ride each other.
void PlatformRiderSync::ResolveDisplay() {
    if (!m_isActive || std::exchange(m_resolvedFrame, Clock::FrameCount()) == Clock::FrameCount()) return;
    const RiderFrame& frame = m_isControlling ? m_tracker.Frame() : m_remoteDisplay.Frame();
    // The former carrier too, because the leap to the new frame is measured from where the rider
    // would now be on the old one.
    for (PlatformRiderSync* carrier : {frame.Carrier(), m_remoteDisplay.FormerCarrier()}) {
        if (carrier) carrier->ResolveDisplay();
    }

    if (m_isControlling) {
        m_isActive = m_ownDisplay.Show(Object(), m_tracker, Clock::DeltaTime());
    } else {
        m_isActive = m_remoteDisplay.Show(Object(), Clock::DeltaTime());
        // Show may have let go of a lost frame, and with it the carrier.
        UpdateIgnoredCarrier();
    }
}

CharacterMover& PlatformRiderSync::Mover() const {
    return m_character->Mover();
}

float PlatformRiderSync::Height() const {
    return Mover().Height();
}

// Going from 1.8 to 1.2 in 0.15 seconds, it gives 1.5 after 0.075. A default HeightBlend starts at
// minus infinity, so its elapsed time is infinite and the fitted height holds at once.
float PlatformRiderSync::DisplayedHeight() const {
    const double elapsed = Clock::Time() - m_heightBlend.start;
    if (elapsed >= m_crouchBlendTime || m_crouchBlendTime <= 0) return m_fittedHeight;
    return SmoothStep(m_heightBlend.from, m_heightBlend.to, float(elapsed) / m_crouchBlendTime);
}

void PlatformRiderSync::SetCapsuleOverride(float radius, float height) {
    m_capsuleOverride = {radius, height};
    FitCapsule(true);
}

void PlatformRiderSync::ClearCapsuleOverride() {
    m_capsuleOverride.reset();
    FitCapsule(true);
}

CapsulePose PlatformRiderSync::CurrentPose() const {
    if (m_character->IsSitting()) return CapsulePose::Sitting;
    return m_character->IsCrouching() ? CapsulePose::Crouched : CapsulePose::Standing;
}

float PlatformRiderSync::PoseHeight(CapsulePose pose) const {
    switch (pose) {
        case CapsulePose::Crouched: return m_character->Tuning.crouchedHeight;
        case CapsulePose::Sitting: return m_character->SittingHeight();
        default: return m_character->Tuning.standingHeight;
    }
}

void PlatformRiderSync::OnStanceChanged() {
    const bool hasChanged = std::exchange(m_controllerPose, CurrentPose()) != CurrentPose();
    // Fitted even if the pose is the same, since the character may have resized the capsule by
    // itself and an override must win again.
    FitCapsule(true);
    if (!hasChanged) return;
    IsServer() ? m_capsulePose.Set(m_controllerPose) : ServerSetCapsulePose(m_controllerPose);
}

void PlatformRiderSync::OnServerSetCapsulePose(CapsulePose pose) {
    m_capsulePose = pose;
}

void PlatformRiderSync::FitCapsule(bool blend) {
    const CapsulePose pose = m_isControlling ? m_controllerPose : m_capsulePose.Get();
    const CapsuleSize size = m_capsuleOverride.value_or(CapsuleSize{m_defaultRadius, PoseHeight(pose)});
    Mover().SetDimensions(size.radius, size.height);

    // Compared with the last fitted height, because the capsule may have its new size before this
    // runs. From 1.8 to 1.2 the growth is -0.6, and the riders come down by 0.6.
    const float growth = Height() - m_fittedHeight;
    if (std::abs(growth) < MIN_HEIGHT_CHANGE) return;
    // DisplayedHeight has to be read before m_fittedHeight changes: with no blend running it
    // returns that field. Read in mid-blend, it lets the new blend start from the height now
    // shown.
    m_heightBlend = blend ? HeightBlend{DisplayedHeight(), Height(), Clock::Time()} : HeightBlend{};
    m_fittedHeight = Height();
    ShiftRiders(growth);
}

void PlatformRiderSync::ShiftRiders(float height) {
    for (Ref<PlatformRiderSync> rider : *s_controllers) {
        // Riders that merely stick to the frame in a jump are left alone, and those controlled
        // elsewhere send their pose from the carrier's top.
        if (!rider || rider->StandingOnPimlet() != this) continue;
        rider->Mover().Shift(UP * height);
        rider->m_tracker.Raise(height);
    }
}

} // namespace pimlet
