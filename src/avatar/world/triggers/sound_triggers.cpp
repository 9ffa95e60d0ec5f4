/*
 * Starts and stops sounds as the local avatar comes and goes, with a delayed stop for the tunnel's
 * music.
 */
#include "avatar/world/triggers/sound_triggers.h"

#include "engine/content/fields.h"

namespace pimlet {

void AmbientSoundTrigger::Describe(Fields& fields) {
    fields.Required("snapshotEmitter", m_snapshotEmitter);
}

void TunnelMusicTrigger::Describe(Fields& fields) {
    fields.Required("emitter", m_emitter)("snapshot", m_snapshot);
}

// Asks the pending stop rather than the emitter, which counts as playing while it fades away.
void TunnelMusicTrigger::OnAvatarEnter(NetworkedPimlet&) {
    m_snapshotInstance.Start();
    const bool playsOn = m_pendingStop.IsRunning() && m_emitter->IsPlaying();
    // Has to come before the return below, or the old stop would still silence the music of a
    // player who came back within STOP_DELAY.
    m_pendingStop.Stop();
    if (playsOn) return;
    m_emitter->Play();
    m_emitter->Instance().SetTimelinePosition(m_timelinePosition);
}

void TunnelMusicTrigger::OnAvatarExit() {
    m_snapshotInstance.Stop();
    m_pendingStop = StartRoutine(StopSoon());
}

Routine TunnelMusicTrigger::StopSoon() {
    co_await Seconds(STOP_DELAY);
    // Read before the stop, while the instance still plays, so that the next visit can resume
    // there.
    m_timelinePosition = m_emitter->Instance().TimelinePosition();
    m_emitter->Stop();
}

} // namespace pimlet
