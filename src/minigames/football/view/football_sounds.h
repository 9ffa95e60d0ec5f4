// What the ball sounds like, as loud as it was hit. Each sound takes its loudness as the parameter "force".
#pragma once

#include "engine/audio/sound_event.h"
#include "minigames/football/rules/football_touch.h"

namespace pimlet {

class FootballPitch;

class FootballSounds {
public:
    void Describe(Fields& fields);

    void PlayTouchFeedback(const FootballPitch& pitch, const FootballPlay& play) const;
    // The net is silent, and bulges instead.
    void PlayImpact(FootballPitch& pitch, FootballHit hit, Vec3 position) const;
    void PlayGoal(Vec3 world) const;

private:
    SoundEvent m_kickSound;
    SoundEvent m_shotSound;
    SoundEvent m_postSound;
    SoundEvent m_bounceSound;
    SoundEvent m_wallSound;
    SoundEvent m_goalSound;
    float m_wallSoundMinSpeed = 4;
};

} // namespace pimlet
