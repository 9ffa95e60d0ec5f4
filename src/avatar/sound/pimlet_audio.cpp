/*
 * Plays an avatar's steps, jumps and landings at its feet. Steps come in through PlayFootStep,
 * while jumps and landings come from the controller's signals, connected between OnEnable and
 * OnDisable. Both ways pass CanSound first and then a minimum time between sounds.
 */
#include "avatar/sound/pimlet_audio.h"

#include "avatar/look/pimlet_skin.h"
#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/sound/sound_manager.h"
#include "engine/audio/audio.h"
#include "engine/content/fields.h"

namespace pimlet {

void PimletAudio::Describe(Fields& fields) {
    fields.Required("feetEmitter", m_feetEmitter).Required("mouthEmitter", m_mouthEmitter);
    fields.Required("controller", m_controller);
    fields("minTimeBetweenFootstep", m_minTimeBetweenFootstep)("minTimeBetweenJumpLand", m_minTimeBetweenJumpLand);
    fields("spawnLandingMuteDuration", m_spawnLandingMuteDuration);
}

void PimletAudio::OnEnable() {
    // Set anew each time it is enabled, so that an avatar that appears in the air does not sound
    // its first short drop.
    m_muteLandingUntil = Clock::Time() + m_spawnLandingMuteDuration;
    m_controller->Jumped.Connect(this, [this] {
        if (CanSound()) PlayJumpOrLanding(SoundManager::Instance()->JumpingEventRef());
    });
    m_controller->Landed.Connect(this, [this](float) {
        if (CanSound() && Clock::Time() >= m_muteLandingUntil)
            PlayJumpOrLanding(SoundManager::Instance()->LandingEventRef());
    });
}

void PimletAudio::OnDisable() {
    if (!m_controller) return;
    m_controller->Jumped.Disconnect(this);
    m_controller->Landed.Disconnect(this);
}

void PimletAudio::PlayFootStep() {
    if (!CanSound() || Clock::Time() - m_lastFootstepTime < m_minTimeBetweenFootstep) return;
    m_lastFootstepTime = Clock::Time();
    const SoundManager& sounds = *SoundManager::Instance();
    // Until the sprint is at least half built up, steps keep the walking sound.
    const bool isSprinting = m_controller->IsSprinting() && m_controller->SprintAmount() >= 0.5f;
    Audio::PlayOneShot(isSprinting ? sounds.FootstepRunEventRef() : sounds.FootstepWalkEventRef(),
                       m_feetEmitter->Position());
}

bool PimletAudio::CanSound() const {
    const auto* pimlet = Object().GetInParents<NetworkedPimlet>();
    // The last test matters to the callers, which use the instance without a check of their own.
    return pimlet && pimlet->IsClient() && !pimlet->Skin().IsDisguised() && SoundManager::Instance();
}

void PimletAudio::PlayJumpOrLanding(const SoundEvent& sound) {
    // One timer serves both, so a landing too soon after a jump's sound is silent; a refused sound
    // does not restart it.
    if (Clock::Time() - m_lastJumpLandTime < m_minTimeBetweenJumpLand) return;
    m_lastJumpLandTime = Clock::Time();
    Audio::PlayOneShot(sound, m_feetEmitter->Position());
}

} // namespace pimlet
