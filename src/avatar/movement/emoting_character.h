// A character that can be asked to emote, and stands still while it does.
#pragma once

#include "engine/physics/character/character.h"

namespace pimlet {

class EmotingCharacter : public Character {
public:
    // The number is the emote's place in the list plus 1. A request made in the air waits for the landing.
    virtual void StartEmoting(int32_t emoteNumber, bool cancelable);
    // Also withdraws a request.
    virtual void StopEmoting();
    bool IsEmoting() const { return m_isEmoting; }

protected:
    virtual bool HasFootingToEmote() const { return IsGrounded(); }
    virtual void OnEmoteStarted() {}

    bool m_isEmoting = false;
    bool m_emoteButtonPressed = false;
    int32_t m_selectedEmote = 0;
    bool m_cancelableEmote = false;

private:
    void AfterModeHandler() override;
    void Emoting();
};

} // namespace pimlet
