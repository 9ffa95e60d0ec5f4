/*
 * Adds to the character's step an administrator's flight, a prop's anchor in the air, emotes and
 * sitting. Simulate first corrects the mode, then runs the base step, and last looks for a wedged
 * fall and signals Simulated. The flight and the anchor share the Flying mode and are told apart
 * by their flags, from which Flying picks the velocity. A mode change clears flags of the state
 * that was left, so code that still needs one copies it first. InitOwner and CleanupOwner begin
 * and end the owner's simulation and camera.
 */
#include "avatar/movement/networked_third_person_character.h"

#include "avatar/look/pimlet_animator.h"
#include "avatar/look/pimlet_skin.h"
#include "avatar/movement/third_person_camera_controller.h"
#include "avatar/networked_pimlet.h"
#include "avatar/sound/pimlet_audio.h"
#include "core/catalogues/emote_data.h"
#include "engine/animation/animator.h"
#include "engine/audio/sound_listener.h"

namespace pimlet {

void NetworkedThirdPersonCharacter::Describe(Fields& fields) {
    Character::Describe(fields);
    fields("cameraControllerTemplate", m_cameraControllerTemplate)("modelToFollow", m_modelToFollow);
    fields.Required("emoteDataList", m_emoteDataList)("sittingHeight", m_sittingHeight);
    fields("superSaiyanSpeed", m_superSaiyanSpeed)("superSaiyanSprintModifier", m_superSaiyanSprintModifier);
    fields("superSaiyanResponsiveness", m_superSaiyanResponsiveness);
    fields("stuckDelay", m_wedge.StuckDelay)("stuckMoveThreshold", m_wedge.StuckMoveThreshold);
}

void NetworkedThirdPersonCharacter::OnCreate() {
    Character::OnCreate();
    m_skin = Object().GetInChildren<PimletSkin>(Inactive::Include);
    m_animator = Object().GetInChildren<Animator>(Inactive::Include);
}

NetworkedPimlet* NetworkedThirdPersonCharacter::Pimlet() const {
    return Object().Get<NetworkedPimlet>();
}

PimletAudio* NetworkedThirdPersonCharacter::Audio() const {
    return Object().GetInChildren<PimletAudio>();
}

PimletSkin* NetworkedThirdPersonCharacter::Skin() const {
    return m_skin.Get();
}

Animator* NetworkedThirdPersonCharacter::GetAnimator() const {
    return m_animator.Get();
}

MeshRenderer* NetworkedThirdPersonCharacter::ModelRenderer() const {
    return m_skin ? m_skin->Object().Get<MeshRenderer>() : nullptr;
}

ThirdPersonCameraController* NetworkedThirdPersonCharacter::CameraController() const {
    return m_cameraController.Get();
}

void NetworkedThirdPersonCharacter::InitOwner() {
    Mover().Body().SetInterpolated(true);
    SetSimulated(true);
    // A repeated call stops here while the camera exists, so there is no second one.
    if (m_cameraController || !m_cameraControllerTemplate) return;

    SceneObject& camera = m_cameraControllerTemplate.Instantiate();
    m_cameraController = camera.Get<ThirdPersonCameraController>();
    m_cameraController->Follow(m_modelToFollow ? *m_modelToFollow : Object(), *this);
    m_cameraController->AddIgnoredCollider(Mover().Capsule());
    m_cameraController->ResetBehindCharacter();
    if (auto* listener = camera.Get<SoundListener>()) listener->SetAttenuationObject(&Object());
    SetCameraObject(&camera);
}

void NetworkedThirdPersonCharacter::CleanupOwner() {
    // The anchor, the flight and no-clip are undone before the simulation stops. Otherwise the
    // avatar could keep a flying mode or switched-off collisions after its owner has gone.
    m_wedge.Clear();
    SetPropAnchored(false);
    SetSuperSaiyan(false, false);
    SetSimulated(false);
    if (m_cameraController) m_cameraController->Object().Destroy();
    m_cameraController = nullptr;
}

void NetworkedThirdPersonCharacter::OnLateUpdate() {
    if (m_cameraController && m_cameraController->IsActiveAndEnabled() && !IsDisabled()) {
        m_cameraController->FollowInput();
    }
}

void NetworkedThirdPersonCharacter::Simulate(float deltaTime) {
    // An administrator in flight who has come to walk, fall or swim is put back into Flying before
    // the base step acts on that mode.
    if (m_isSuperSaiyan && (IsWalking() || IsFalling() || IsSwimming())) SetMovementMode(MovementMode::Flying);
    // The anchor is checked before the emote, because an anchor counts as footing: a prop that has
    // lost its disguise loses the anchor first, and with it any emote played there.
    if (m_isPropAnchored && !IsDisguised()) SetPropAnchored(false);
    if (m_isEmoting && Mode() == MovementMode::Emote && !HasFootingToEmote()) StopEmoting();
    Character::Simulate(deltaTime);
    UpdateStuckDetection(deltaTime);
    Simulated(deltaTime);
}

void NetworkedThirdPersonCharacter::UpdateRotation(float deltaTime) {
    if (!m_isPropAnchored) Character::UpdateRotation(deltaTime);
}

void NetworkedThirdPersonCharacter::Flying(Vec3 desiredVelocity, float deltaTime) {
    if (m_isPropAnchored) return SetVelocity({});
    if (!m_isSuperSaiyan) return Character::Flying(desiredVelocity, deltaTime);
    // The exponential makes the approach independent of the step length. With a responsiveness of
    // 6, a step of 1/60 s closes 1 - exp(-0.1), about 9.5%, of the gap, and two steps of 1/120 s
    // close just as much.
    SetVelocity(Lerp(Velocity(), desiredVelocity, 1 - std::exp(-m_superSaiyanResponsiveness * deltaTime)));
}

void NetworkedThirdPersonCharacter::OnMovementModeChanged(MovementMode previous, int previousCustom) {
    Character::OnMovementModeChanged(previous, previousCustom);
    if (IsWalking() || IsFalling()) Mover().SetGroundConstraint(true);
    // Entering an emote keeps the anchor flag, which serves as footing during the emote and tells
    // StopEmoting to anchor again afterwards. The seat is left to OnEmoteStarted.
    if (Mode() == MovementMode::Emote) return;
    if (!IsFlying()) m_isPropAnchored = false;
    SetSitting(false);
    // Whatever took the avatar out of the emote's mode has ended the emote, or it could never start another.
    if (std::exchange(m_isEmoting, false)) StopEmoteAnimation();
}

void NetworkedThirdPersonCharacter::StartEmoting(int32_t emoteNumber, bool cancelable) {
    if (!m_isSuperSaiyan) EmotingCharacter::StartEmoting(emoteNumber, cancelable);
}

void NetworkedThirdPersonCharacter::OnEmoteStarted() {
    const auto& emotes = m_emoteDataList->Emotes;
    // Emote 1 is index 0, so a number of 0 gives -1 and takes the fallback. The avatar is then
    // still emoting, but with no EmoteDataUsed it does not count as playing a cancelable emote.
    const int index = m_selectedEmote - 1;
    if (index < 0 || index >= std::ssize(emotes)) {
        Log::Error("No valid selected emote index {}", index);
        EmoteDataUsed = nullptr;
        if (m_animator) m_animator->SetBool(PimletAnimator::FALLBACK_EMOTE, true);
        return;
    }
    EmoteDataUsed = &emotes[index];
    if (m_animator) m_animator->SetBool(EmoteDataUsed->AnimationParameter, true);
    LastEmotePlayed = m_selectedEmote;
    SetSitting(EmoteDataUsed->Sitting);
}

void NetworkedThirdPersonCharacter::StopEmoting() {
    // Copied first, since the base call switches to Walking, and that mode change clears the flag.
    // An emote played while hanging thus ends with the prop anchored again, if it is still
    // disguised.
    const bool wasAnchored = m_isPropAnchored;
    EmotingCharacter::StopEmoting();
    // The base call has already cleared m_isEmoting, so the mode change finds no emote to end and
    // leaves the animation to this line.
    StopEmoteAnimation();
    if (wasAnchored && IsDisguised()) Anchor();
}

void NetworkedThirdPersonCharacter::StopEmoteAnimation() {
    if (m_skin && m_skin->Animator()) m_skin->Animator()->StopEmotingAnimation();
}

bool NetworkedThirdPersonCharacter::IsPlayingCancelableEmote() const {
    // m_isEmoting has to be asked as well, because EmoteDataUsed keeps pointing at the last emote
    // after it has ended.
    return m_isEmoting && EmoteDataUsed && EmoteDataUsed->Cancelable;
}

void NetworkedThirdPersonCharacter::SetSitting(bool sitting) {
    // The flag changes before anything else because GetHeight reads it when the capsule is resized
    // below. Setting the same value again neither resizes the capsule nor signals.
    if (std::exchange(m_isSitting, sitting) == sitting) return;
    if (sitting) {
        SetCrouching(false);
    } else if (!CanStandUp()) {
        SetCrouching(true);
    }
    Mover().SetHeight(GetHeight());
    SittingChanged();
}

// Standing, she overlaps the ceiling, and would find no room to rise: she is asked whether she could stand up from a
// crouch instead.
void NetworkedThirdPersonCharacter::CrouchUnlessStandingFits() {
    if (m_isSitting || IsCrouching()) return;
    Mover().SetHeight(Tuning.crouchedHeight);
    const bool fits = CanStandUp();
    // The trial height is undone whatever the answer, before a crouch is begun.
    Mover().SetHeight(GetHeight());
    if (!fits) SetCrouching(true);
}

bool NetworkedThirdPersonCharacter::IsDisguised() const {
    return m_skin && m_skin->IsDisguised();
}

bool NetworkedThirdPersonCharacter::CanPropAnchor() const {
    return !m_isPropAnchored && !m_isSuperSaiyan && IsFalling() && IsDisguised();
}

void NetworkedThirdPersonCharacter::SetPropAnchored(bool anchored) {
    // Anchoring is a request that CanPropAnchor may refuse, while a release is carried out
    // whenever the avatar is anchored.
    if (anchored == m_isPropAnchored) return;
    if (anchored) {
        if (CanPropAnchor()) Anchor();
        return;
    }
    // Cleared before StopEmoting, which would otherwise see an anchored prop and anchor it again.
    m_isPropAnchored = false;
    if (m_isEmoting) StopEmoting();
    if (!m_isSuperSaiyan) DropOutOfFlight();
}

void NetworkedThirdPersonCharacter::Anchor() {
    StopJumping();
    SetMovementMode(MovementMode::Flying);
    SetVelocity({});
    m_isPropAnchored = true;
}

void NetworkedThirdPersonCharacter::DropOutOfFlight() {
    if (!IsFlying()) return;
    SetVelocity({});
    SetMovementMode(MovementMode::Falling);
}

void NetworkedThirdPersonCharacter::SetSuperSaiyan(bool enable, bool noClip) {
    // Comes before the early return, so that no-clip can be switched during a flight. Ending the
    // flight turns it off, whatever noClip says.
    SetNoClip(enable && noClip);
    if (enable == m_isSuperSaiyan) return;
    // Released while m_isSuperSaiyan is still false, so the prop drops out of its own Flying mode
    // before the administrator's flight begins.
    if (enable) SetPropAnchored(false);
    m_isSuperSaiyan = enable;
    if (!enable) return DropOutOfFlight();

    if (m_isEmoting) StopEmoting();
    StopJumping();
    StopCrouching();
    // A disabled character keeps its mode here; Simulate brings it into Flying later if it is then
    // walking, falling or swimming.
    if (!IsDisabled()) SetMovementMode(MovementMode::Flying);
}

void NetworkedThirdPersonCharacter::SetNoClip(bool noClip) {
    if (std::exchange(m_isNoClip, noClip) != noClip) Mover().SetDetectCollisions(!noClip);
}

Vec3 NetworkedThirdPersonCharacter::GetSuperSaiyanDirection(Vec2 moveAxis, bool ascend, bool descend) const {
    const Quat view = CameraObject() ? CameraObject()->Rotation() : Quat{};
    // Climbing is added along the world's up, not the camera's. With a level view, full forward
    // and ascend together give about 0.71 each way, and ascend with descend cancel out.
    return Normalized(view * Vec3(moveAxis.x, 0, moveAxis.y) + UP * float(int(ascend) - int(descend)));
}

float NetworkedThirdPersonCharacter::GetRunSpeed() const {
    if (IsInAdminFlight()) return m_superSaiyanSpeed;
    if (!IsWalking() && !IsFalling()) return Character::GetMaxSpeed();
    return Tuning.walkSpeed * (IsCrouching() ? Tuning.crouchSpeedFactor : 1);
}

float NetworkedThirdPersonCharacter::GetSprintSpeed() const {
    if (IsInAdminFlight()) return m_superSaiyanSpeed * m_superSaiyanSprintModifier;
    const bool maySprint = (IsWalking() || IsFalling()) && !IsCrouching() && Tuning.canSprint;
    // Where sprinting is not allowed this equals the run speed, so the blend in GetMaxSpeed
    // changes nothing.
    return maySprint ? Tuning.walkSpeed * Tuning.sprintSpeedFactor : GetRunSpeed();
}

float NetworkedThirdPersonCharacter::GetMaxSpeed() const {
    if (!IsInAdminFlight() && !IsWalking()) return Character::GetMaxSpeed();
    // In admin flight with the default values the run speed is 20 and the sprint speed 20 * 2.5 =
    // 50, so a sprint amount of 0.5 gives 35.
    return Lerp(GetRunSpeed(), GetSprintSpeed(), IsSprinting() ? m_sprintAmount : 0);
}

float NetworkedThirdPersonCharacter::GetHeight() const {
    return m_isSitting ? m_sittingHeight : Character::GetHeight();
}

bool NetworkedThirdPersonCharacter::CanJump() const {
    if (Character::CanJump()) return true;
    // A wedged avatar may jump out of a fall. OnJumped clears the detector, so the next rescue has
    // to be earned anew.
    return HasRescueJump() && Tuning.canJump && IsFalling() && (!IsCrouching() || Tuning.canJumpWhileCrouching);
}

void NetworkedThirdPersonCharacter::UpdateStuckDetection(float deltaTime) {
    const NetworkedPimlet* pimlet = IsFalling() ? Pimlet() : nullptr;
    // Leaving the fall or not being the owner's copy clears the detector, and takes back a rescue
    // jump that was granted but not used.
    if (!pimlet || !pimlet->IsOwner()) return m_wedge.Clear();
    const Vec3 at = Mover().Position();
    if (m_wedge.Track(at, deltaTime)) {
        Log::Info("[Stuck] {} is wedged in the air at ({:.2f}, {:.2f}, {:.2f}): rescue jump granted", Object().Name(),
                  at.x, at.y, at.z);
    }
}

} // namespace pimlet
