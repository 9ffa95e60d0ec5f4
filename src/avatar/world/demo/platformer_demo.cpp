/*
 * Runs a small side-view scene from polled input: a character that is steered and animated, a
 * camera that follows a target, and a door that swings. Pressing W sets m_isJump, which shuts out
 * every action but turning and drifting until the animator's "JumpEnd" event clears it. The door's
 * trigger callbacks record whether the player is inside, and its update reads the key and moves
 * the leaf.
 */
#include "avatar/world/demo/platformer_demo.h"

#include "engine/animation/animator.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"

namespace pimlet {
namespace {

constexpr int COMBO_LENGTH = 3;
constexpr int SKILL_COUNT = 8;

bool IsPlayer(const Collider& collider) {
    return collider.Object().Tag() == "Player";
}

} // namespace

void PlayerController_Platform::Describe(Fields& fields) {
    fields("speedRot", m_speedRot)("speedMove", m_speedMove)("term", m_term);
}

void PlayerController_Platform::OnStart() {
    m_targetRotation = Object().Rotation();
    m_animator = &Object().GetOrAdd<Animator>();
    m_animator->Event.Connect(this, [this](std::string_view event) {
        if (event == "JumpEnd") JumpEnd();
    });
}

void PlayerController_Platform::OnUpdate() {
    Turn();
    // Puts the character back on the plane z = 0, after Turn, so that a move made there cannot
    // carry it out of the plane.
    Object().SetPosition(Object().Position() * Vec3(1, 1, 0));
    if (m_isJump) return;
    Attack();
    DodgeAndJump();
    BlockAndCrouch();
    UseSkills();
}

void PlayerController_Platform::Turn() {
    const bool isSteered = Input::Held(Key::D) || Input::Held(Key::A);
    if (isSteered) m_targetRotation = LookRotation(Input::Held(Key::D) ? RIGHT : -RIGHT);
    // The script itself shifts the character only in mid-jump; on the ground it just sets the
    // animator's parameters.
    if (isSteered && m_isJump) {
        Object().SetPosition(Object().Position() + Object().Forward() * m_speedMove * Clock::DeltaTime());
    }
    const bool runs = isSteered && !m_isJump;
    m_animator->SetBool("Run", runs);
    m_animator->SetBool("Walk", runs && Input::Held(Key::LeftShift));
    Object().SetRotation(Slerp(Object().Rotation(), m_targetRotation, m_speedRot * Clock::DeltaTime()));
}

void PlayerController_Platform::Attack() {
    if (m_clickCount > 0) m_timer += Clock::DeltaTime();
    if (!Input::Pressed(MouseButton::Left)) return;
    // Quick clicks give strikes 1, 2 and 3; then 3 % 3 leaves a count of 0, so the next is 1
    // again. With m_term at 1, a pause of 1.2 s after strike 2 also leads back to 1.
    const int strike = m_timer <= float(m_term) ? m_clickCount + 1 : 1;
    m_animator->SetTrigger(fmt::format("Attack{}", strike));
    m_clickCount = strike % COMBO_LENGTH;
    m_timer = 0;
}

void PlayerController_Platform::DodgeAndJump() {
    if (Input::Pressed(Key::Space)) m_animator->SetTrigger("Dodge");
    if (!Input::Pressed(Key::W)) return;
    // Cleared here because BlockAndCrouch is skipped during the jump: a button released in the air
    // would go unnoticed and its stance would stick.
    m_animator->SetBool("Block", false);
    m_animator->SetBool("Crouch", false);
    m_animator->SetTrigger("Jump");
    m_isJump = true;
}

void PlayerController_Platform::BlockAndCrouch() {
    const std::pair<InputElement, const char*> stances[] = {{MouseButton::Right, "Block"}, {Key::S, "Crouch"}};
    for (const auto& [button, parameter] : stances) {
        if (Input::Pressed(button)) m_animator->SetBool(parameter, true);
        if (Input::Released(button)) m_animator->SetBool(parameter, false);
    }
}

void PlayerController_Platform::UseSkills() {
    for (int skill = 1; skill <= SKILL_COUNT; ++skill) {
        // Relies on the digit keys having consecutive codes: skill 3 is Digit1 + 2.
        if (Input::Pressed(Key(int(Key::Digit1) + skill - 1))) m_animator->SetTrigger(fmt::format("Skill{}", skill));
    }
}

void TargetCamera_Platform::Describe(Fields& fields) {
    fields.Required("target", m_target)("lerpTime", m_lerpTime);
}

void TargetCamera_Platform::OnUpdate() {
    // m_lerpTime is the share of the remaining way covered in one update: 1 lands on the target at
    // once, 0.5 goes half way.
    if (m_target) Object().SetPosition(Lerp(Object().Position(), m_target->Position() + m_initialPosition, m_lerpTime));
}

void Door::Describe(Fields& fields) {
    fields("open", m_open)("smooth", m_smooth)("doorOpenAngle", m_doorOpenAngle).Required("prompt", m_prompt);
}

void Door::OnStart() {
    m_closedRotation = Object().Rotation();
}

void Door::OnUpdate() {
    // The yaw is applied to the stored closed rotation, so repeated swings do not add up. This
    // runs before the check for the player, so a door left in mid-swing still finishes.
    const Quat wanted = FromYaw(m_open ? m_doorOpenAngle : 0) * m_closedRotation;
    Object().SetRotation(Slerp(Object().Rotation(), wanted, m_smooth * Clock::DeltaTime()));
    if (!m_isPlayerInside) return;
    if (Input::Pressed(Key::E)) m_open = !m_open;
    RefreshPrompt();
}

void Door::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    m_isPlayerInside = true;
    RefreshPrompt();
}

void Door::OnTriggerExit(Collider& other) {
    if (!IsPlayer(other)) return;
    m_isPlayerInside = false;
    RefreshPrompt();
}

void Door::RefreshPrompt() {
    m_prompt->SetText(!m_isPlayerInside ? " " : m_open ? "Close E" : "Open E");
}

} // namespace pimlet
