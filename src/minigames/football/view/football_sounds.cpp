/*
 * Picks a sound and a loudness from the kind of touch or impact and the ball's speed, then starts
 * it at a world position. Touches and impacts arrive in pitch space and are converted here,
 * whereas PlayGoal takes a world position. Net hits go back to the pitch for the bulge.
 */
#include "minigames/football/view/football_sounds.h"

#include "engine/audio/sound_instance.h"
#include "engine/content/fields.h"
#include "minigames/football/football_pitch.h"

namespace pimlet {
namespace {

constexpr float MIN_IMPACT_SPEED = 1.5f, MIN_BOUNCE_SPEED = 3, LOUDEST_WALL_SPEED = 20;
constexpr float WHOOSH_SPEED = 17;

void Play(const SoundEvent& event, Vec3 world, float volume) {
    // Callers may pass a volume of zero or less to mean silence, as the shot sound does for slower
    // shots.
    if (!event || volume <= 0.01f) return;
    SoundInstance sound(event);
    sound.SetPosition(world);
    // Volumes above 1 are expected too: a post hit at speed 18 comes in as 1.5.
    sound.SetParameter("force", Clamp01(volume));
    sound.Start();
    sound.Release();
}

} // namespace

void FootballSounds::Describe(Fields& fields) {
    fields("kickSound", m_kickSound)("shotSound", m_shotSound)("postSound", m_postSound)("bounceSound", m_bounceSound);
    fields("wallSound", m_wallSound)("goalSound", m_goalSound)("wallSoundMinSpeed", m_wallSoundMinSpeed);
}

void FootballSounds::PlayTouchFeedback(const FootballPitch& pitch, const FootballPlay& play) const {
    const Vec3 world = pitch.ToWorld(play.State.Position);
    const float speed = glm::length(play.State.Velocity);
    if (play.Kind == FootballTouchKind::Shot) {
        Play(m_kickSound, world, 1);
        // Added on top of the kick: silent up to speed 17, half loud at 21 and full from 25.
        Play(m_shotSound, world, (speed - WHOOSH_SPEED) / 8);
    } else if (play.Kind == FootballTouchKind::Pass || play.Kind == FootballTouchKind::Header) {
        Play(m_kickSound, world, 0.8f);
    } else {
        // Even the softest touch is heard at 0.15; speed 6 gives 0.4, and from 12 up it stays at
        // 0.65.
        Play(m_kickSound, world, 0.15f + 0.5f * Clamp01(speed / 12));
    }
}

void FootballSounds::PlayImpact(FootballPitch& pitch, FootballHit hit, Vec3 position) const {
    const auto [impact, speed] = hit;
    if (speed < MIN_IMPACT_SPEED) return;
    const Vec3 world = pitch.ToWorld(position);
    if (impact == FootballImpact::Net) {
        pitch.HitNet(world, speed);
    } else if (impact == FootballImpact::Post) {
        Play(m_postSound, world, speed / 12);
    } else if (impact == FootballImpact::Wall && m_wallSound) {
        if (speed < m_wallSoundMinSpeed) return;
        // With the default minimum of 4, speed 12 lies halfway to the loudest and gives 0.65.
        Play(m_wallSound, world, 0.3f + 0.7f * InverseLerp(m_wallSoundMinSpeed, LOUDEST_WALL_SPEED, speed));
    } else if (speed > MIN_BOUNCE_SPEED) {
        // Wall hits also end up here when no wall sound is set. The loudness levels off at 0.6
        // from speed 14.
        Play(m_bounceSound, world, 0.6f * Clamp01(speed / 14));
    }
}

void FootballSounds::PlayGoal(Vec3 world) const {
    Play(m_goalSound, world, 1);
}

} // namespace pimlet
