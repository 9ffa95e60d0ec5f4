// What is known of a song ahead of time, and how to read it at any moment. Every byte stands for its value / 255.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pimlet {

struct SongAnalysis;

struct ConcertSongAnalysis {
    using Bytes = std::vector<uint8_t>;

    float Duration = 0;
    float Bpm = 0;
    float FirstDownbeat = 0;
    int32_t BeatsPerBar = 4;
    bool LockBeatGrid = false; // the grid was written down, not measured

    float EnvelopeRate = 30;
    Bytes Energy, Bass, Treble;

    float SpectrumRate = 15;
    int32_t SpectrumBands = 12;
    Bytes Spectrum; // frame by frame

    // Onsets in ascending order. One without a strength is at full strength.
    std::vector<float> Kicks;
    Bytes KickStrength;
    std::vector<float> Accents;
    Bytes AccentStrength;

    static ConcertSongAnalysis FromBaked(const SongAnalysis& baked);

    bool HasBeatGrid() const { return Bpm > 1; }
    bool HasEnvelopes() const { return Energy.size() > 1 && EnvelopeRate > 0; }
    bool HasSpectrum() const { return SpectrumBands > 0 && std::ssize(Spectrum) >= SpectrumBands && SpectrumRate > 0; }
    float BeatDuration() const { return 60 / Bpm; }
    float BeatAt(float time) const { return (time - FirstDownbeat) * Bpm / 60; }

    static float Sample(std::span<const uint8_t> envelope, float rate, float time);
    static float Average(std::span<const uint8_t> envelope, float rate, float from, float to);

    float SampleEnergy(float time) const { return Sample(Energy, EnvelopeRate, time); }
    float SampleBass(float time) const { return Sample(Bass, EnvelopeRate, time); }
    float SampleTreble(float time) const { return Sample(Treble, EnvelopeRate, time); }
    float AverageEnergy(float from, float to) const { return Average(Energy, EnvelopeRate, from, to); }
    float SampleBand(int band, float time) const;
};

} // namespace pimlet
