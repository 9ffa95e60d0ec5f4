// What the baker measured about a song, for visuals that follow the music. Every byte stands for its value / 255.
#pragma once

#include <cstdint>
#include <vector>

namespace pimlet {

struct SongAnalysis {
    static constexpr int ENVELOPE_RATE = 30;
    static constexpr int SPECTRUM_RATE = 15;
    static constexpr int SPECTRUM_BANDS = 12;

    // In seconds, like every time here.
    float duration = 0;
    float bpm = 0;
    float firstDownbeat = 0;
    int32_t beatsPerBar = 4;

    // Loudness of everything, of the lows and of the highs, `ENVELOPE_RATE` samples a second.
    std::vector<uint8_t> energy, bass, treble;
    // Band `b` of frame `f` is at `f * SPECTRUM_BANDS + b`, low bands first.
    std::vector<uint8_t> spectrum;

    // Onsets in ascending order, each with its strength at the same index.
    std::vector<float> kicks, accents;
    std::vector<uint8_t> kickStrength, accentStrength;
};

} // namespace pimlet
