// A character whose whole movement can be put aside and taken up again later.
#pragma once

#include "avatar/movement/emoting_character.h"

namespace pimlet {

class PlayerCharacter : public EmotingCharacter {
public:
    struct CharacterState : CharacterMover::State {
        MovementMode movementMode = MovementMode::Walking;
        int32_t customMovementMode = 0;
        RotationMode rotationMode = RotationMode::None;
        bool jumpButtonPressed = false;
        float jumpButtonHeldDownTime = 0;
        float jumpHoldTime = 0;
        int32_t jumpCount = 0;
        bool isJumping = false;
        bool crouchButtonPressed = false;
        bool isCrouching = false;
        bool emoteButtonPressed = false;
        bool isEmoting = false; // recorded, but not restored
        int32_t selectedEmote = 0;
        bool sprintButtonPressed = false;
    };

    CharacterState GetState() const;
    void SetState(const CharacterState& state);
};

} // namespace pimlet
