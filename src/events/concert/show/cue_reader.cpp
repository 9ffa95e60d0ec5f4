/*
 * Fills one cue that is kept between frames: the look is computed only on a new bar, the rest on
 * every call. Read sets reduce, hype and look first, because the brightness and strobe steps read
 * them.
 */
#include "events/concert/show/cue_reader.h"

namespace pimlet {

const ConcertCue& CueReader::Read(const ConcertTrack& track, float hype, bool reduce) {
    m_cue.reduce = reduce;
    m_cue.hype = hype;
    m_cue.isNewBar = std::exchange(m_lastBar, track.Bar) != track.Bar;
    if (m_cue.isNewBar) m_cue.look = ComputeLook(track, track.Bar);

    const bool isWild = !reduce && track.Style().Mood != ConcertMood::CALM;
    m_cue.barBeats = track.BeatInBar + track.BeatPhase;
    m_cue.isDrop = track.IsDrop(track.Bar);
    m_cue.isBuild = isWild && !m_cue.isDrop && track.IsDrop(track.Bar + 1) && track.Time > track.BarDuration();
    // At 1.5 beats into the bar this is 0.25, and it reaches 0 just as the second beat ends, so
    // the hit stops without a jump.
    m_cue.dropHit = isWild && m_cue.isDrop && track.BeatInBar <= 1 ? 1 - 0.5f * m_cue.barBeats : 0;
    m_cue.motionBeat = track.Beat * m_cue.look.Speed * track.Style().MovementSpeed * (reduce ? COMFORT_SPEED : 1);
    ReadBrightness(track);
    ReadStrobe(track);
    return m_cue;
}

void CueReader::ReadBrightness(const ConcertTrack& track) {
    constexpr float FADE_IN = 1.2f, FADE_OUT = 2.5f;
    const float lively = (0.45f + 0.4f * Clamp01(track.SmoothEnergy)) * (1 + 0.15f * m_cue.hype);
    m_cue.fade = Clamp01(track.Time / FADE_IN) * Clamp01((track.Duration - track.Time) / FADE_OUT);
    // The comfort level is fixed, so neither energy nor hype moves the brightness.
    m_cue.master = m_cue.fade * track.Style().Brightness * (m_cue.reduce ? COMFORT_BRIGHTNESS : lively);
}

void CueReader::ReadStrobe(const ConcertTrack& track) {
    // If the song's time is set back, a strobe time lying ahead would hold the strobe at 1 and
    // block new ones until the song caught up.
    if (track.Time < m_lastStrobeTime) m_lastStrobeTime = NO_STROBE_YET;
    const bool mayStrobe = m_cue.look.Level == ConcertTrack::LEVEL_HIGH && track.Style().AllowStrobe && !m_cue.reduce;
    if (mayStrobe && track.AccentThisFrame && track.Time - m_lastStrobeTime > STROBE_MIN_INTERVAL) {
        m_lastStrobeTime = track.Time;
    }
    m_cue.strobe = Clamp01(1 - (track.Time - m_lastStrobeTime) / STROBE_DURATION);
}

} // namespace pimlet
