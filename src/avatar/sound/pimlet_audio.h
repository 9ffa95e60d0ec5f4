// An avatar's footsteps, jumps and landings. It keeps quiet while the avatar is disguised.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class NetworkedThirdPersonCharacter;
class SoundEvent;

class PimletAudio : public Component {
public:
    void Describe(Fields& fields) override;

    // Where an emote's voice comes from.
    SceneObject& MouthEmitter() const { return *m_mouthEmitter; }

    void PlayFootStep();

private:
    static constexpr double LONG_AGO = -100;

    void OnEnable() override;
    void OnDisable() override;

    bool CanSound() const;
    void PlayJumpOrLanding(const SoundEvent& sound);

    Ref<SceneObject> m_feetEmitter;
    Ref<SceneObject> m_mouthEmitter;
    Ref<NetworkedThirdPersonCharacter> m_controller;
    float m_minTimeBetweenFootstep = 0.1f;
    float m_minTimeBetweenJumpLand = 0.25f;
    float m_spawnLandingMuteDuration = 1.5f;

    double m_lastFootstepTime = LONG_AGO;
    double m_lastJumpLandTime = LONG_AGO;
    double m_muteLandingUntil = 0;
};

} // namespace pimlet
