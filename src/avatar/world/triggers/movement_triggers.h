// Volumes that throw avatars about, or change how they jump and fall.
#pragma once

#include "avatar/world/triggers/avatar_trigger.h"
#include "engine/scene/tween.h"

namespace pimlet {

// Throws a character along the object's up, and lets it keep its running speed.
class BumperTrigger : public CharacterTrigger {
public:
    void Describe(Fields& fields) override;

protected:
    virtual void Launch(NetworkedThirdPersonCharacter& character) const;

    float m_launchImpulse = 10;

private:
    void OnCharacterEnter(NetworkedThirdPersonCharacter& character) final;

    Ref<SceneObject> m_model; // wobbles, if there is one
    Tween m_wobble;
};

// Throws a character straight away from the object's origin.
class BumperObstacleTrigger : public BumperTrigger {
    void Launch(NetworkedThirdPersonCharacter& character) const override;
};

class JumpModifierTrigger : public CharacterTrigger {
public:
    void Describe(Fields& fields) override;

private:
    void OnCharacterEnter(NetworkedThirdPersonCharacter& character) override;
    void OnCharacterExit(NetworkedThirdPersonCharacter& character) override;

    float m_jumpImpulseMultiplier = 1.2f;
    float m_gravityMultiplier = 1.2f;
    float m_savedJumpImpulse = 1;
    float m_savedGravityScale = 1;
};

// Adds a multiple of gravity. Below -1, a character floats upwards.
class SlideTrigger : public CharacterTrigger {
public:
    void Describe(Fields& fields) override;

private:
    void OnCharacterStay(NetworkedThirdPersonCharacter& character) override;

    float m_floatPower = -1.05f;
};

} // namespace pimlet
