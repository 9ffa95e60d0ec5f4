// A song as the show feels it at one moment: its beat and bar, how intense each bar is, where the drops are, and the
// pulses of its drums. A song without a usable analysis gets a plain beat grid.
#pragma once

#include <limits>

#include "events/concert/song/concert_music.h"

namespace pimlet {

class ConcertTrack {
public:
    static constexpr int LEVEL_CALM = 0, LEVEL_MID = 1, LEVEL_HIGH = 2;

    explicit ConcertTrack(ConcertMusic music);

    // The playback speed of an animation that was made for 120 beats a minute.
    static float GetSpeakerSpeed(const ConcertMusic& music);

    void Update(float time);

    int GetLevel(int bar) const { return m_barLevels.empty() ? LEVEL_MID : m_barLevels[EntryOf(bar)]; }
    float GetBarEnergy(int bar) const { return m_barEnergy.empty() ? PLAIN_ENERGY : m_barEnergy[EntryOf(bar)]; }
    bool IsDrop(int bar) const;
    // An early moment for a song that has no drop.
    float FindFirstDropTime() const;

    float BarDuration() const { return BeatDuration * BeatsPerBar; }
    int BarsLeft() const { return FloorToInt((Duration - Time) / BarDuration()); }
    float TimeOfBeat(int beat) const { return m_firstDownbeat + BeatDuration * beat; }
    float TimeOfBar(int bar) const { return TimeOfBeat(bar * BeatsPerBar); }

    const ConcertLightStyle& Style() const { return Music.LightStyle; }
    const ConcertSongAnalysis& Analysis() const { return Music.Analysis; }

    const ConcertMusic Music;
    const bool IsAnalysed;
    const float Bpm;
    const float BeatDuration;
    const int BeatsPerBar;
    const float Duration;
    const uint32_t Seed;

    // As of the last Update. Beats and bars are negative before the first downbeat.
    float Time = 0;
    float Beat = 0;
    int BeatIndex = 0;
    float BeatPhase = 0;
    int Bar = 0;
    int BeatInBar = 0;
    float Energy = 0, Bass = 0, Treble = 0;
    float SmoothEnergy = 0;     // of the whole bar
    float Kick = 0, Accent = 0; // each leaps at an onset and dies away
    bool KickThisFrame = false, AccentThisFrame = false;
    float LastKickStrength = 0;

private:
    static constexpr float PLAIN_ENERGY = 0.6f;

    // A place in a list of onsets, and the last one passed.
    struct OnsetCursor {
        size_t next = 0;
        float time = -100;
        float strength = 0;

        // True when it passed an onset that has only just sounded.
        bool AdvanceTo(float now, std::span<const float> onsets, std::span<const uint8_t> strengths);
        float Pulse(float now, float decay) const { return strength * std::exp(-decay * std::max(0.0f, now - time)); }
    };

    size_t EntryOf(int bar) const { return std::clamp(bar - m_firstBar, 0, static_cast<int>(m_barEnergy.size()) - 1); }
    void MeasureBars();
    void RankBars();
    void UpdateEnvelopes();
    void UpdateOnsets();

    const float m_firstDownbeat;
    int m_firstBar = 0;
    std::vector<float> m_barEnergy;
    std::vector<int> m_barLevels;
    OnsetCursor m_kickCursor, m_accentCursor;
    int m_lastBeatIndex = std::numeric_limits<int>::min();
};

} // namespace pimlet
