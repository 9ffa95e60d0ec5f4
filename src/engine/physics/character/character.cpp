/*
 * Moves a character by fixed steps: Simulate settles the movement mode against the ground, lets
 * that mode's handler choose a velocity, applies crouching, jumping and gravity, and then has the
 * CharacterMover move. Input methods such as Jump only record a request, which a later step takes
 * up. While falling, the velocity includes m_platformDrift, the horizontal speed borrowed from the
 * platform left behind, and code that sets the velocity must either keep that share or clear it.
 */
#include "engine/physics/character/character.h"

#include "engine/base/clock.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

// How long a jump or an upward launch pauses the mover's ground constraint.
constexpr float TAKE_OFF_TIME = 0.1f;

} // namespace

void Character::Describe(Fields& fields) {
    fields("walkSpeed", Tuning.walkSpeed)("sprintSpeedFactor", Tuning.sprintSpeedFactor);
    fields("crouchSpeedFactor", Tuning.crouchSpeedFactor)("flySpeed", Tuning.flySpeed)("swimSpeed", Tuning.swimSpeed);
    fields("acceleration", Tuning.acceleration)("braking", Tuning.braking)("turnSharpness", Tuning.turnSharpness);
    fields("airAcceleration", Tuning.airAcceleration)("airBraking", Tuning.airBraking);
    fields("standingHeight", Tuning.standingHeight)("crouchedHeight", Tuning.crouchedHeight);
    fields("gravity", Tuning.gravity)("gravityScale", Tuning.gravityScale)("maxFallSpeed", Tuning.maxFallSpeed);
    fields("jumpImpulse", Tuning.jumpImpulse)("jumpMaxCount", Tuning.jumpMaxCount);
    fields("ledgeGrace", Tuning.ledgeGrace)("landingGrace", Tuning.landingGrace);
    fields("canJump", Tuning.canJump)("canJumpWhileCrouching", Tuning.canJumpWhileCrouching);
    fields("canSprint", Tuning.canSprint);
}

// The other methods use m_mover unchecked, so none that moves the character may run before this.
void Character::OnCreate() {
    m_mover = &Object().GetOrAdd<CharacterMover>();
}

void Character::SetSimulated(bool simulated) {
    if (simulated == m_isSimulated) return;
    m_isSimulated = simulated;
    // Disconnecting first leaves at most one connection, so a step is never simulated twice.
    Physics::AfterStep().Disconnect(this);
    if (!simulated) return;
    Physics::AfterStep().Connect(this, [this] {
        if (IsActiveAndEnabled()) Simulate(Clock::FIXED_DELTA_TIME);
    });
}

void Character::Simulate(float deltaTime) {
    if (IsDisabled()) return;
    UpdateRotation(deltaTime);
    if (IsWalking() && !IsGrounded()) SetMovementMode(MovementMode::Falling);
    if (IsFalling() && IsGrounded()) SetMovementMode(MovementMode::Walking);

    RunModeHandler(deltaTime);
    AfterModeHandler();
    UpdateCrouch();
    UpdateJump(deltaTime);

    // Taken before Move, which may change the velocity on impact. Gravity stops once the limit is
    // reached, so the speed can pass it by at most one step's worth. Landed follows at once, but
    // the mode becomes Walking only in the next step.
    const float fallSpeed = -Velocity().y;
    if (IsFalling() && fallSpeed < Tuning.maxFallSpeed) m_mover->AddAcceleration(Gravity());
    m_mover->Move(deltaTime);
    if (IsFalling() && IsGrounded()) Landed(std::max(fallSpeed, 0.0f));
}

// The request outlives the button, so a tap between two steps is not lost.
void Character::Jump() {
    // Only a fresh press counts; holding the button does not renew the request. Even with no
    // landing grace it lasts one step, so UpdateJump tries it once.
    if (!m_jumpButtonPressed) m_jumpRequestLeft = std::max(Tuning.landingGrace, Clock::FIXED_DELTA_TIME);
    m_jumpButtonPressed = true;
}

void Character::StopJumping() {
    m_jumpButtonPressed = false;
    m_jumpButtonHeldDownTime = 0;
}

void Character::SetMovementMode(MovementMode mode, int customMode) {
    if (mode == m_mode && customMode == m_customMode) return;
    const MovementMode previous = std::exchange(m_mode, mode);
    const int previousCustom = std::exchange(m_customMode, customMode);
    OnMovementModeChanged(previous, previousCustom);
}

// Runs after the new mode is stored. Leaving a fall gives back the platform's drift; starting one
// takes it on. A platform moving at (3, -2, 0) adds (3, 0, 0), since only an upward share counts.
// The mover is set directly there, because SetVelocity would clear the drift.
void Character::OnMovementModeChanged(MovementMode previous, int) {
    m_airTime = 0;
    if (previous == MovementMode::Falling) SetVelocity(Velocity() - m_platformDrift);
    if (IsFalling()) {
        const Vec3 carried = m_mover->PlatformVelocity();
        m_platformDrift = Horizontal(carried);
        m_mover->SetVelocity(Velocity() + m_platformDrift + UP * std::max(carried.y, 0.0f));
        return;
    }
    m_isJumping = false;
    if (IsGrounded()) m_jumpCount = 0;
    // Walking keeps the request, so that a press shortly before landing still jumps.
    if (!IsWalking()) m_jumpRequestLeft = 0;
    if (IsFlying() || IsSwimming()) m_mover->SetGroundConstraint(false);
    if (IsDisabled()) SetVelocity(Vec3(0));
}

// Clears the drift because the new velocity holds none; otherwise the end of the fall would
// subtract it.
void Character::SetVelocity(Vec3 velocity) {
    m_platformDrift = Vec3(0);
    m_mover->SetVelocity(velocity);
}

// What is not replaced is added: a launch of (0, 5, 0) at a velocity of (2, -1, 0) gives (2, 4,
// 0). Whether it takes off is judged by that sum, so a launch of 5 against a fall of 6 does not.
void Character::Launch(Vec3 velocity, bool replaceVertical, bool replaceHorizontal) {
    if (!replaceVertical) velocity.y += Velocity().y;
    if (!replaceHorizontal) velocity += Horizontal(Velocity());
    if (velocity.y > 0) {
        m_mover->PauseGroundConstraint(TAKE_OFF_TIME);
        // The launch takes the place of the jump from the ground, which would only cut it short.
        m_jumpCount = 1;
    }
    if (replaceHorizontal) m_platformDrift = Vec3(0);
    m_mover->SetVelocity(velocity);
}

float Character::GetMaxSpeed() const {
    switch (m_mode) {
        case MovementMode::Walking:
        case MovementMode::Falling:
            if (m_isCrouching) return Tuning.walkSpeed * Tuning.crouchSpeedFactor;
            return Tuning.walkSpeed * (IsSprinting() ? Tuning.sprintSpeedFactor : 1);
        case MovementMode::Swimming: return Tuning.swimSpeed;
        case MovementMode::Flying: return Tuning.flySpeed;
        default: return 0;
    }
}

void Character::UpdateRotation(float deltaTime) {
    Vec3 facing{0};
    if (m_rotationMode == RotationMode::OrientToMovement) facing = m_movementDirection;
    if (m_rotationMode == RotationMode::OrientToCameraView && m_camera) facing = m_camera->Forward();
    // A direction with almost no horizontal part has no usable yaw.
    if (m_mode == MovementMode::Emote || LengthSq(Horizontal(facing)) < 1e-8f) return;
    // The exponential makes turning independent of the step length. A sharpness of 10 over 0.02
    // seconds covers about 18% of the remaining angle.
    const float share = 1 - std::exp(-Tuning.turnSharpness * deltaTime);
    m_mover->Turn(Slerp(m_mover->Rotation(), FromYaw(YawOf(facing)), share));
}

void Character::RunModeHandler(float deltaTime) {
    const Vec3 desiredVelocity = m_movementDirection * GetMaxSpeed();
    switch (m_mode) {
        case MovementMode::Walking: return Walking(Horizontal(desiredVelocity), deltaTime);
        case MovementMode::Falling: return Falling(Horizontal(desiredVelocity), deltaTime);
        case MovementMode::Swimming:
        case MovementMode::Flying: return Flying(desiredVelocity, deltaTime);
        default: return SetVelocity(Vec3(0));
    }
}

void Character::Walking(Vec3 desiredVelocity, float deltaTime) {
    const float rate = desiredVelocity == Vec3(0) ? Tuning.braking : Tuning.acceleration;
    m_mover->SetVelocity(MoveTowards(Horizontal(Velocity()), desiredVelocity, rate * deltaTime));
}

// Steering turns the speed of a launch, but only drag takes it away.
void Character::Falling(Vec3 desiredVelocity, float deltaTime) {
    m_airTime += deltaTime;
    const Vec3 own = Horizontal(Velocity()) - m_platformDrift;
    const float speed = std::max(glm::length(desiredVelocity), glm::length(own) - Tuning.airBraking * deltaTime);
    const float rate = desiredVelocity == Vec3(0) ? Tuning.airBraking : Tuning.airAcceleration;
    const Vec3 steered = MoveTowards(own, Normalized(desiredVelocity) * speed, rate * deltaTime);
    m_mover->SetVelocity(steered + m_platformDrift + UP * Velocity().y);
}

void Character::Flying(Vec3 desiredVelocity, float deltaTime) {
    m_mover->SetVelocity(MoveTowards(Velocity(), desiredVelocity, Tuning.airAcceleration * deltaTime));
}

// A crouched character that releases the button, or changes to a mode without crouching, stands up
// in the first step in which CanStandUp allows it.
void Character::UpdateCrouch() {
    const bool mayCrouch = Tuning.canCrouch && (IsWalking() || IsFalling());
    if (m_crouchButtonPressed && mayCrouch) {
        SetCrouching(true);
    } else if (m_isCrouching && CanStandUp()) {
        SetCrouching(false);
    }
}

void Character::SetCrouching(bool crouching) {
    if (crouching == m_isCrouching) return;
    m_isCrouching = crouching;
    m_mover->SetHeight(GetHeight());
    (crouching ? Crouched : Uncrouched)();
}

void Character::UpdateJump(float deltaTime) {
    if (m_jumpButtonPressed) m_jumpButtonHeldDownTime += deltaTime;
    if (m_isJumping && Velocity().y <= 0) m_isJumping = false;
    if (m_isJumping) m_jumpHoldTime += deltaTime;

    if (m_jumpRequestLeft <= 0) return;
    // Counted down before the attempt, so the step that uses up the request still tries it.
    m_jumpRequestLeft -= deltaTime;
    if (CanJump()) PerformJump();
}

bool Character::IsJumpFromGround() const {
    // The small margin absorbs rounding in m_airTime, which is a sum of many steps.
    return IsWalking() || (IsFalling() && m_jumpCount == 0 && m_airTime <= Tuning.ledgeGrace + 1e-4f);
}

// Falling off a ledge for longer than the grace uses up the first jump.
bool Character::CanJump() const {
    if (!Tuning.canJump || (m_isCrouching && !Tuning.canJumpWhileCrouching)) return false;
    if (IsJumpFromGround()) return Tuning.jumpMaxCount > 0;
    // With jumpMaxCount 2, a character that walked off a ledge has one jump left; with 1 it has
    // none.
    return IsFalling() && std::max(m_jumpCount, 1) < Tuning.jumpMaxCount;
}

// The count comes first, as it depends on the mode before the jump. The velocity is set before the
// mode changes, because that change adds the platform's speed on top. With an impulse of 5, a fall
// at 3 turns into a rise at 5, while a rise at 7 stays as it is.
void Character::PerformJump() {
    m_jumpCount = IsJumpFromGround() ? 1 : std::max(m_jumpCount, 1) + 1;
    m_jumpRequestLeft = 0;
    m_jumpHoldTime = 0;
    m_isJumping = true;
    m_mover->PauseGroundConstraint(TAKE_OFF_TIME);
    m_mover->SetVelocity(Horizontal(Velocity()) + UP * std::max(Velocity().y, Tuning.jumpImpulse));
    SetMovementMode(MovementMode::Falling);
    OnJumped();
    Jumped();
}

} // namespace pimlet
