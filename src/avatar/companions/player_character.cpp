/*
 * Copies the mover's state and the character's own movement, jump, crouch, emote and sprint values
 * into one struct, and writes them back. GetState and SetState mirror each other, so a new field
 * normally needs a line in both.
 */
#include "avatar/companions/player_character.h"

namespace pimlet {

PlayerCharacter::CharacterState PlayerCharacter::GetState() const {
    // The mover's state fills the base part, and the fields below complete it.
    CharacterState state{Mover().GetState()};
    state.movementMode = Mode();
    state.customMovementMode = CustomMode();
    state.rotationMode = GetRotationMode();
    state.jumpButtonPressed = m_jumpButtonPressed;
    state.jumpButtonHeldDownTime = m_jumpButtonHeldDownTime;
    state.jumpHoldTime = m_jumpHoldTime;
    state.jumpCount = m_jumpCount;
    state.isJumping = m_isJumping;
    state.crouchButtonPressed = m_crouchButtonPressed;
    state.isCrouching = m_isCrouching;
    state.emoteButtonPressed = m_emoteButtonPressed;
    state.isEmoting = m_isEmoting;
    state.selectedEmote = m_selectedEmote;
    state.sprintButtonPressed = m_sprintButtonPressed;
    return state;
}

void PlayerCharacter::SetState(const CharacterState& state) {
    Mover().SetState(state);
    // The setters run before the plain fields are written, so anything they change in those fields
    // gives way to the saved values.
    SetMovementMode(state.movementMode, state.customMovementMode);
    SetRotationMode(state.rotationMode);
    m_jumpButtonPressed = state.jumpButtonPressed;
    m_jumpButtonHeldDownTime = state.jumpButtonHeldDownTime;
    m_jumpHoldTime = state.jumpHoldTime;
    m_jumpCount = state.jumpCount;
    m_isJumping = state.isJumping;
    m_crouchButtonPressed = state.crouchButtonPressed;
    m_isCrouching = state.isCrouching;
    m_emoteButtonPressed = state.emoteButtonPressed;
    m_selectedEmote = state.selectedEmote;
    m_sprintButtonPressed = state.sprintButtonPressed;
    // Comes last so that GetHeight is asked once the saved values, crouching among them, are in
    // place.
    Mover().SetHeight(GetHeight());
}

} // namespace pimlet
