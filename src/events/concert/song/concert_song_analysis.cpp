/*
 * Copies a baked analysis into the show's own form and reads its byte envelopes at a given time,
 * as a blend of two neighbouring samples or as an average over a span. Times outside the song are
 * clamped to the nearest sample, and empty data reads as 0.
 */
#include "events/concert/song/concert_song_analysis.h"

#include <numeric>

#include "engine/audio/song_analysis.h"
#include "engine/base/math.h"

namespace pimlet {
namespace {

// Reads between two of `count` samples that lie `stride` bytes apart.
float Interpolate(std::span<const uint8_t> bytes, int count, int stride, float position) {
    position = std::clamp(position, 0.0f, static_cast<float>(count - 1));
    // On the last sample both indices are equal, so the blend never reads past the end. This needs
    // a count of at least 1.
    const int before = static_cast<int>(position), after = std::min(before + 1, count - 1);
    return Lerp<float>(bytes[before * stride], bytes[after * stride], position - before) / 255;
}

} // namespace

ConcertSongAnalysis ConcertSongAnalysis::FromBaked(const SongAnalysis& baked) {
    return {
        .Duration = baked.duration,
        .Bpm = baked.bpm,
        .FirstDownbeat = baked.firstDownbeat,
        .BeatsPerBar = baked.beatsPerBar,
        .LockBeatGrid = true,
        .EnvelopeRate = SongAnalysis::ENVELOPE_RATE,
        .Energy = baked.energy,
        .Bass = baked.bass,
        .Treble = baked.treble,
        .SpectrumRate = SongAnalysis::SPECTRUM_RATE,
        .SpectrumBands = SongAnalysis::SPECTRUM_BANDS,
        .Spectrum = baked.spectrum,
        .Kicks = baked.kicks,
        .KickStrength = baked.kickStrength,
        .Accents = baked.accents,
        .AccentStrength = baked.accentStrength,
    };
}

float ConcertSongAnalysis::Sample(std::span<const uint8_t> envelope, float rate, float time) {
    return envelope.empty() ? 0 : Interpolate(envelope, static_cast<int>(envelope.size()), 1, rate * time);
}

float ConcertSongAnalysis::Average(std::span<const uint8_t> envelope, float rate, float from, float to) {
    if (envelope.empty()) return 0;
    const int count = static_cast<int>(envelope.size());
    const int start = std::clamp(FloorToInt(rate * from), 0, count - 1);
    // The end stays at least one past the start, so the division below is never by zero, even for
    // a span beyond the song. At rate 30, 1 to 1.01 seconds covers just sample 30.
    const int end = std::clamp(CeilToInt(rate * to), start + 1, count);
    return std::accumulate(envelope.begin() + start, envelope.begin() + end, 0) / ((end - start) * 255.0f);
}

float ConcertSongAnalysis::SampleBand(int band, float time) const {
    if (!HasSpectrum()) return 0;
    const int frames = static_cast<int>(Spectrum.size()) / SpectrumBands;
    // Bands of one frame lie side by side, so starting at the band and striding by the band count
    // stays in that band. With 12 bands, band 3 of frame 2 is byte 27. The band must be from 0 to
    // SpectrumBands - 1.
    return Interpolate(std::span(Spectrum).subspan(band), frames, SpectrumBands, SpectrumRate * time);
}

} // namespace pimlet
