// Plays an event, or holds a snapshot, at its object. It stops when it is disabled.
#pragma once

#include "engine/audio/sound_instance.h"
#include "engine/scene/component.h"

namespace pimlet {

class SoundEmitter : public Component {
public:
    void Describe(Fields& fields) override;

    // Starts from the beginning, also when it is playing.
    void Play();
    void Stop() { m_instance.Stop(); }
    bool IsPlaying() const { return m_instance.IsPlaying(); }

    // For the timeline and parameters. Empty before the first Play.
    SoundInstance& Instance() { return m_instance; }

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

    SoundEvent m_event;
    bool m_playOnEnable = false;
    SoundInstance m_instance;
};

} // namespace pimlet
