// Three scripts of a side-view demo (content/scenes/platformer_demo.yaml). They use the engine alone, and nothing of
// the game uses them.
#pragma once

#include "engine/physics/contact_listener.h"
#include "engine/scene/component.h"

namespace pimlet {

class Animator;
class Label;

// Turns keys and mouse buttons into an animator's parameters.
class PlayerController_Platform : public Component {
public:
    void Describe(Fields& fields) override;

    // The jump clip's last event.
    void JumpEnd() { m_isJump = false; }

private:
    void OnStart() override;
    void OnUpdate() override;

    void Turn();
    void Attack();
    void DodgeAndJump();
    void BlockAndCrouch();
    void UseSkills();

    float m_speedRot = 10;
    float m_speedMove = 3;
    int32_t m_term = 1; // the longest pause, in seconds, between the clicks of a combo

    Ref<Animator> m_animator;
    Quat m_targetRotation;
    bool m_isJump = false;
    int32_t m_clickCount = 0;
    float m_timer = 0;
};

// Keeps to the target, as far from it as the camera started from the origin.
class TargetCamera_Platform : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override { m_initialPosition = Object().Position(); }
    void OnUpdate() override;

    Ref<SceneObject> m_target;
    float m_lerpTime = 1;
    Vec3 m_initialPosition;
};

// Swings open and shut with E, while an object tagged "Player" is in its trigger.
class Door : public Component, public ContactListener {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void RefreshPrompt();

    bool m_open = false;
    float m_smooth = 2;
    float m_doorOpenAngle = 90;
    Ref<Label> m_prompt;

    bool m_isPlayerInside = false;
    Quat m_closedRotation;
};

} // namespace pimlet
