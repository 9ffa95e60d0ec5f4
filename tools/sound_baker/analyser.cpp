/*
 * Builds the analysis of a song from two sources. Onsets come from the notes of the score, so
 * their times need no detection, while the envelopes and the spectrum are measured on the mono
 * sound by adding up filtered power in short windows. Each curve is scaled to its own loud moments
 * and stored as bytes, so its values can be compared with each other but not with those of another
 * curve.
 */
#include "sound_baker/analyser.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace pimlet::baker {
namespace {

uint8_t ToByte(float value) {
    // Clamped first, because a larger value would wrap round in the cast: 0.5 gives 128, and 1.7
    // gives 255.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// The RMS of the filtered sound, `rate` times a second, scaled so that only its loudest moments reach 1.
template <class Shape>
std::vector<uint8_t> Envelope(const Samples& sound, int rate, Shape filter) {
    const auto window = static_cast<size_t>(SAMPLE_RATE / rate);
    // The extra window takes the samples left over at the end, and keeps the list from being empty
    // when the sound is.
    std::vector<float> powers(sound.size() / window + 1);
    for (size_t i = 0; i < sound.size(); ++i) {
        // The filter remembers earlier samples, so each has to pass through once and in order.
        const float sample = filter(sound[i]);
        // Sums are enough, without dividing by the window's length, since the length cancels out
        // in the ratio below.
        powers[i / window] += sample * sample;
    }

    std::vector<float> sorted = powers;
    std::ranges::sort(sorted);
    // Of 200 windows this takes the one at index 194 in order, and the five above it are clipped
    // to full. A single click thus cannot press the rest of the curve down. The lower limit avoids
    // a division by zero in silence.
    const float loud = std::max(sorted[sorted.size() * 97 / 100], 1e-9f);

    std::vector<uint8_t> bytes;
    bytes.reserve(powers.size());
    // The root turns power into amplitude: a window with a quarter of the loud power gives 0.5,
    // stored as 128.
    for (float power : powers) bytes.push_back(ToByte(std::sqrt(power / loud)));
    return bytes;
}

std::vector<uint8_t> Spectrum(const Samples& sound) {
    constexpr float LOWEST = 55, HIGHEST = 10000;
    constexpr size_t BANDS = SongAnalysis::SPECTRUM_BANDS;
    std::vector<uint8_t> spectrum;
    for (size_t band = 0; band < BANDS; ++band) {
        // Steps by equal ratios, from 55 Hz in the first band to 10000 in the last; halfway lies
        // about 742 Hz. Each band gets a new filter, so nothing rings over from the one before.
        Filter filter(LOWEST * std::pow(HIGHEST / LOWEST, static_cast<float>(band) / (BANDS - 1)), 3);
        const auto levels = Envelope(sound, SongAnalysis::SPECTRUM_RATE, [&](float x) { return filter.Band(x); });
        spectrum.resize(levels.size() * BANDS);
        // Stored frame by frame, with all bands of one moment side by side. Every band measures
        // the same sound at the same rate, so the resize changes the size only for the first.
        for (size_t frame = 0; frame < levels.size(); ++frame) spectrum[frame * BANDS + band] = levels[frame];
    }
    return spectrum;
}

// Drums struck together make one stronger onset.
void FindOnsets(const Score& score, Patch::Role role, std::vector<float>& times, std::vector<uint8_t>& strengths) {
    // The map puts the notes of all tracks in order of time and adds up those that fall on exactly
    // the same one.
    std::map<float, float> onsets;
    for (const Track& track : score.tracks) {
        if (track.patch->role != role) continue;
        const float weight = role == Patch::Role::Kick || track.patch->name == "crash" ? 1.2f : 0.7f;
        for (const Note& note : track.notes) {
            // Two accents of strength 0.8 at level 1, neither a crash, add up to 1.12, which is
            // stored as 255; one alone gives 0.56, or 143.
            onsets[static_cast<float>(score.SecondsAt(note.start))] +=
                weight * note.strength * score.LevelAt(note.start);
        }
    }
    for (const auto& [time, strength] : onsets) {
        times.push_back(time);
        strengths.push_back(ToByte(strength));
    }
}

} // namespace

SongAnalysis AnalyseSong(const Score& score, const Clip& sound) {
    SongAnalysis analysis;
    analysis.duration = static_cast<float>(sound.Frames()) * SAMPLE_TIME;
    analysis.bpm = score.bpm;
    analysis.beatsPerBar = score.beatsPerBar;
    FindOnsets(score, Patch::Role::Kick, analysis.kicks, analysis.kickStrength);
    FindOnsets(score, Patch::Role::Accent, analysis.accents, analysis.accentStrength);

    const Samples mono = sound.Mono();
    // Each of the two serves a single pass over the sound, since a filter carries its state along.
    Filter lows(150), highs(4000);
    analysis.energy = Envelope(mono, SongAnalysis::ENVELOPE_RATE, [](float x) { return x; });
    analysis.bass = Envelope(mono, SongAnalysis::ENVELOPE_RATE, [&](float x) { return lows.Low(x); });
    analysis.treble = Envelope(mono, SongAnalysis::ENVELOPE_RATE, [&](float x) { return highs.High(x); });
    analysis.spectrum = Spectrum(mono);
    return analysis;
}

} // namespace pimlet::baker
