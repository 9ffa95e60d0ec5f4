/*
 * Changes how characters move while they touch a volume. Bumpers act once, on entry, and differ
 * only in the direction that Launch picks; a slide pushes again on every stay call. Both move only
 * a character that this machine simulates, but a bumper sounds and wobbles for the others too.
 */
#include "avatar/world/triggers/movement_triggers.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/sound/sound_manager.h"
#include "engine/audio/audio.h"

namespace pimlet {
namespace {

constexpr float LIFT_OFF_TIME = 0.1f;

} // namespace

void BumperTrigger::Describe(Fields& fields) {
    fields("launchImpulse", m_launchImpulse)("model", m_model);
}

void BumperTrigger::OnCharacterEnter(NetworkedThirdPersonCharacter& character) {
    // Somebody else's avatar is launched on their machine, and only heard here.
    if (character.IsSimulated()) {
        // Without the pause, the mover could hold the character to the ground and swallow the
        // launch.
        character.Mover().PauseGroundConstraint(LIFT_OFF_TIME);
        Launch(character);
    }
    if (const auto* sounds = SoundManager::Instance())
        Audio::PlayOneShot(sounds->BounceEventRef(), Object().Position());
    // Ends a wobble that is still running, so that the next one starts from the model's resting
    // scale and quick hits do not add up.
    m_wobble.Complete();
    if (m_model) m_wobble = Tween::PunchScale(*m_model, {0.18f, -0.25f, 0.18f}, 0.5f);
}

void BumperTrigger::Launch(NetworkedThirdPersonCharacter& character) const {
    character.Launch(Object().Up() * m_launchImpulse, true, false);
}

void BumperObstacleTrigger::Launch(NetworkedThirdPersonCharacter& character) const {
    // Only the direction of the offset counts, not its length: a character 3 units along x from
    // the origin is thrown along x with the full impulse, 10 by default. A height difference tilts
    // the throw.
    character.Launch(Normalized(character.Mover().Position() - Object().Position()) * m_launchImpulse, true, true);
}

void JumpModifierTrigger::Describe(Fields& fields) {
    fields("jumpImpulseMultiplier", m_jumpImpulseMultiplier)("gravityMultiplier", m_gravityMultiplier);
}

void JumpModifierTrigger::OnCharacterEnter(NetworkedThirdPersonCharacter& character) {
    m_savedJumpImpulse = character.Tuning.jumpImpulse;
    m_savedGravityScale = character.Tuning.gravityScale;
    character.Tuning.jumpImpulse *= m_jumpImpulseMultiplier;
    character.Tuning.gravityScale *= m_gravityMultiplier;
}

void JumpModifierTrigger::OnCharacterExit(NetworkedThirdPersonCharacter& character) {
    character.Tuning.jumpImpulse = m_savedJumpImpulse;
    character.Tuning.gravityScale = m_savedGravityScale;
}

void SlideTrigger::Describe(Fields& fields) {
    fields("floatPower", m_floatPower);
}

// It only works against gravity, which leaves a flyer and an anchored disguise alone.
void SlideTrigger::OnCharacterStay(NetworkedThirdPersonCharacter& character) {
    if (!character.IsSimulated() || character.IsDisabled() || character.IsFlying()) return;
    // A grounded character has to be let go first, or the push could not lift it.
    if (character.IsGrounded()) character.Mover().PauseGroundConstraint(LIFT_OFF_TIME);
    // At the default of -1.05, gravity and push add up to 1 - 1.05 = -0.05 times gravity, a slow
    // drift upwards.
    character.Mover().AddAcceleration(character.Gravity() * m_floatPower);
}

} // namespace pimlet
