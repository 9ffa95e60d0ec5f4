/*
 * Keeps an emote request as a flag until AfterModeHandler finds footing for it, and only then
 * enters the Emote mode.
 */
#include "avatar/movement/emoting_character.h"

namespace pimlet {

void EmotingCharacter::StartEmoting(int32_t emoteNumber, bool cancelable) {
    m_selectedEmote = emoteNumber;
    m_cancelableEmote = cancelable;
    m_emoteButtonPressed = true;
}

void EmotingCharacter::StopEmoting() {
    m_isEmoting = false;
    m_emoteButtonPressed = false;
    m_selectedEmote = 0;
    SetMovementMode(MovementMode::Walking);
}

void EmotingCharacter::AfterModeHandler() {
    const bool wantsToMove = !Approximately(LengthSq(MovementDirection()), 0);
    // Stopping also withdraws a waiting request, so Emoting below cannot start a new emote in the
    // same call.
    if (Mode() == MovementMode::Emote && m_cancelableEmote && wantsToMove) StopEmoting();
    Emoting();
}

void EmotingCharacter::Emoting() {
    if (!m_emoteButtonPressed || m_isEmoting || !HasFootingToEmote()) return;
    m_isEmoting = true;
    m_emoteButtonPressed = false;
    SetMovementMode(MovementMode::Emote);
    OnEmoteStarted();
}

} // namespace pimlet
