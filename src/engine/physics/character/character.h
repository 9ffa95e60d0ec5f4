// Turns a wish (go this way, jump, crouch, sprint) into movement. The CharacterMover on the same object does the
// colliding.
#pragma once

#include "engine/base/signal.h"
#include "engine/physics/character/character_mover.h"

namespace pimlet {

// `None` holds the character still and switches everything off. `Emote` holds it still but lets the game act.
enum class MovementMode { None, Walking, Falling, Swimming, Flying, Emote };
enum class RotationMode { None, OrientToMovement, OrientToCameraView };

// Metres, seconds and degrees. Levels are built to these figures.
struct CharacterTuning {
    float walkSpeed = 5;
    float sprintSpeedFactor = 1.6f;
    float crouchSpeedFactor = 0.5f;
    float flySpeed = 10;
    float swimSpeed = 3;
    float acceleration = 48;
    float braking = 42;
    float airAcceleration = 20;
    float airBraking = 4;
    float turnSharpness = 16; // per second: how quickly the rest of a turn dies away

    float standingHeight = 1.8f;
    float crouchedHeight = 1.3f;

    float gravity = 24;
    float gravityScale = 1;
    float maxFallSpeed = 40;
    float jumpImpulse = 8.2f; // 1.4 m high
    int jumpMaxCount = 1;
    float ledgeGrace = 0.12f;   // a jump is still from the ground this long after leaving it
    float landingGrace = 0.12f; // and a press this long before landing still counts

    bool canJump = true;
    bool canJumpWhileCrouching = true;
    bool canCrouch = true;
    bool canSprint = true;
};

class Character : public Component {
public:
    CharacterTuning Tuning;

    Signal<> Jumped;
    Signal<float> Landed; // with the speed of the fall
    Signal<> Crouched;
    Signal<> Uncrouched;

    void Describe(Fields& fields) override;

    CharacterMover& Mover() const { return *m_mover; }

    // While on, Simulate runs in every fixed step, after the physics. It starts off.
    void SetSimulated(bool simulated);
    bool IsSimulated() const { return m_isSimulated; }
    virtual void Simulate(float deltaTime);

    // In world space, and at most 1 long: a shorter one is a slower pace.
    void SetMovementDirection(Vec3 direction) { m_movementDirection = ClampLength(direction, 1); }
    Vec3 MovementDirection() const { return m_movementDirection; }

    // Each of these is a button, held until its counterpart is called. One press makes one jump.
    void Jump();
    void StopJumping();
    void Crouch() { m_crouchButtonPressed = true; }
    void StopCrouching() { m_crouchButtonPressed = false; }
    void Sprint() { m_sprintButtonPressed = true; }
    void StopSprinting() { m_sprintButtonPressed = false; }

    MovementMode Mode() const { return m_mode; }
    int CustomMode() const { return m_customMode; }
    void SetMovementMode(MovementMode mode, int customMode = 0);
    bool IsDisabled() const { return m_mode == MovementMode::None; }
    bool IsWalking() const { return m_mode == MovementMode::Walking; }
    bool IsFalling() const { return m_mode == MovementMode::Falling; }
    bool IsSwimming() const { return m_mode == MovementMode::Swimming; }
    bool IsFlying() const { return m_mode == MovementMode::Flying; }
    bool IsGrounded() const { return m_mover->IsGrounded(); }
    bool IsJumping() const { return m_isJumping; }
    bool IsCrouching() const { return m_isCrouching; }
    bool IsSprinting() const { return m_sprintButtonPressed && Tuning.canSprint && !m_isCrouching; }
    int JumpCount() const { return m_jumpCount; }

    RotationMode GetRotationMode() const { return m_rotationMode; }
    void SetRotationMode(RotationMode mode) { m_rotationMode = mode; }
    // What OrientToCameraView follows. May be empty.
    Ref<SceneObject> CameraObject() const { return m_camera; }
    void SetCameraObject(Ref<SceneObject> camera) { m_camera = camera; }

    Vec3 Velocity() const { return m_mover->Velocity(); }
    void SetVelocity(Vec3 velocity);
    Vec3 Gravity() const { return -UP * Tuning.gravity * Tuning.gravityScale; }

    // Adds to the velocity, or replaces its vertical or horizontal part. An upward launch leaves the ground.
    void Launch(Vec3 velocity, bool replaceVertical, bool replaceHorizontal);

    bool CanStandUp() const { return m_mover->HasHeadroom(Tuning.standingHeight); }
    virtual bool CanJump() const;
    virtual float GetHeight() const { return m_isCrouching ? Tuning.crouchedHeight : Tuning.standingHeight; }
    virtual float GetMaxSpeed() const;

protected:
    void OnCreate() override;

    virtual void UpdateRotation(float deltaTime);
    virtual void Flying(Vec3 desiredVelocity, float deltaTime);
    // Runs in every step between the mode's own handler and crouching.
    virtual void AfterModeHandler() {}
    virtual void OnMovementModeChanged(MovementMode previous, int previousCustom);
    virtual void OnJumped() {}

    // Changes the stance without asking for room.
    void SetCrouching(bool crouching);

    bool m_jumpButtonPressed = false;
    bool m_crouchButtonPressed = false;
    bool m_sprintButtonPressed = false;
    bool m_isJumping = false;
    bool m_isCrouching = false;
    int m_jumpCount = 0;
    float m_jumpButtonHeldDownTime = 0;
    float m_jumpHoldTime = 0; // how long the present jump has been rising

private:
    void RunModeHandler(float deltaTime);
    void Walking(Vec3 desiredVelocity, float deltaTime);
    void Falling(Vec3 desiredVelocity, float deltaTime);
    void UpdateCrouch();
    void UpdateJump(float deltaTime);
    void PerformJump();
    bool IsJumpFromGround() const;

    Ref<CharacterMover> m_mover;
    Ref<SceneObject> m_camera;
    MovementMode m_mode = MovementMode::Walking;
    int m_customMode = 0;
    RotationMode m_rotationMode = RotationMode::OrientToMovement;
    Vec3 m_movementDirection{0};
    Vec3 m_platformDrift{0}; // the part of the air velocity that came from the platform left behind
    float m_airTime = 0;
    float m_jumpRequestLeft = 0;
    bool m_isSimulated = false;
};

} // namespace pimlet
