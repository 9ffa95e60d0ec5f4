// The sounds that all avatars and several props share.
#pragma once

#include "core/singleton.h"
#include "engine/audio/sound_event.h"

namespace pimlet {

// The getters return references into this object, so a caller that needs a sound for longer than
// the manager lives must copy the SoundEvent.
class SoundManager : public Singleton<SoundManager> {
public:
    void Describe(Fields& fields) override;

    const SoundEvent& JumpingEventRef() const { return m_jumpingEventRef; }
    const SoundEvent& LandingEventRef() const { return m_landingEventRef; }
    const SoundEvent& FootstepRunEventRef() const { return m_footstepRunEventRef; }
    const SoundEvent& FootstepWalkEventRef() const { return m_footstepWalkEventRef; }
    const SoundEvent& BounceEventRef() const { return m_bounceEventRef; }
    const SoundEvent& SwooshEventRef() const { return m_swooshEventRef; }

private:
    // No method here assigns these; Describe alone exposes them, so a new sound needs a member, a
    // getter and an entry there.
    SoundEvent m_jumpingEventRef;
    SoundEvent m_landingEventRef;
    SoundEvent m_footstepRunEventRef;
    SoundEvent m_footstepWalkEventRef;
    SoundEvent m_bounceEventRef;
    SoundEvent m_swooshEventRef;
};

} // namespace pimlet
