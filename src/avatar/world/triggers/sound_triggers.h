// Volumes that change what the local player hears.
#pragma once

#include "avatar/world/triggers/avatar_trigger.h"
#include "engine/audio/sound_emitter.h"

namespace pimlet {

// Holds a snapshot of the mix while the player is inside.
class AmbientSoundTrigger : public LocalAvatarTrigger {
public:
    void Describe(Fields& fields) override;

private:
    void OnAvatarEnter(NetworkedPimlet&) override { m_snapshotEmitter->Play(); }
    void OnAvatarExit() override { m_snapshotEmitter->Stop(); }

    Ref<SoundEmitter> m_snapshotEmitter;
};

// Plays music while the player is inside, and takes it up where it stopped on the next visit.
class TunnelMusicTrigger : public LocalAvatarTrigger {
public:
    static constexpr float STOP_DELAY = 2;

    void Describe(Fields& fields) override;

private:
    void OnStart() override { m_snapshotInstance = SoundInstance(m_snapshot); }
    void OnAvatarEnter(NetworkedPimlet&) override;
    void OnAvatarExit() override;
    Routine StopSoon();

    Ref<SoundEmitter> m_emitter;
    SoundEvent m_snapshot;
    SoundInstance m_snapshotInstance;
    int m_timelinePosition = 0;
    RoutineHandle m_pendingStop;
};

} // namespace pimlet
