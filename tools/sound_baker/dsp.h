// The signal-processing parts that recipes and scores share: clips, filters, reverb and loudness.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace pimlet::baker {

constexpr int SAMPLE_RATE = 44100;
constexpr float SAMPLE_TIME = 1.0f / SAMPLE_RATE;
constexpr float TURN = 2 * std::numbers::pi_v<float>;

using Samples = std::vector<float>;

inline size_t FramesIn(double seconds) {
    return static_cast<size_t>(std::lround(seconds * SAMPLE_RATE));
}

// Stereo sound. Both channels always have the same length.
struct Clip {
    Samples left, right;

    size_t Frames() const { return left.size(); }
    void Resize(size_t frames);
    void Scale(float gain);
    // Adds a mono sound, growing to fit. `pan` runs from -1 (left) to 1 (right).
    void Add(const Samples& mono, size_t start, float gain, float pan);
    void Add(const Clip& other, float gain);
    Samples Mono() const;
    float Peak() const;
};

// Random numbers that are the same on every machine, so that a recipe always bakes to the same sound.
class Dice {
public:
    explicit Dice(uint32_t seed) : m_engine(seed) {}

    float Between(float low, float high) { return low + (high - low) * static_cast<float>(m_engine() >> 8) / 0x1p24f; }
    float Noise() { return Between(-1, 1); }
    size_t Below(size_t count) { return m_engine() % count; }

private:
    std::mt19937 m_engine;
};

// A two-pole state-variable filter, which stays stable while its frequency is swept.
class Filter {
public:
    explicit Filter(float frequency, float resonance = 0.707f) { Tune(frequency, resonance); }

    void Tune(float frequency, float resonance = 0.707f);
    float Low(float input) { return Step(input), m_low; }
    float Band(float input) { return Step(input), m_damping * m_band; }
    float High(float input) { return Step(input), input - m_damping * m_band - m_low; }

private:
    void Step(float input);

    float m_slope = 0, m_damping = 0, m_scale = 0;
    float m_bandState = 0, m_lowState = 0, m_band = 0, m_low = 0;
};

// An oscillator whose frequency may change at every sample.
class Oscillator {
public:
    float Sine(float frequency);
    // A sawtooth with its corner smoothed, so that it does not alias.
    float Saw(float frequency);

private:
    float m_phase = 0;
};

// 0 up to `from`, 1 from `to` on, and a smooth step between.
float Ramp(float value, float from, float to);

// Fades both ends, so that no sound starts or stops with a click.
void FadeEdges(Samples& samples, float fadeIn, float fadeOut);

// The echo of `dry` alone, in a room that falls silent in `decay` seconds.
Clip Reverberate(const Clip& dry, float decay);

// Cuts off the end that is too quiet to hear.
void TrimSilence(Clip& clip);

// Makes a seamless loop by folding whatever rings past `frames` back onto the start.
void FoldIntoLoop(Clip& clip, size_t frames);

// How loud the clip sounds, as an ear-weighted RMS. Of all its audible 0.2 s windows, `quantile` picks one: 1 is the
// loudest.
float Loudness(const Clip& clip, float quantile);

// Turns the volume down smoothly around every peak that would pass `ceiling`.
void Limit(Clip& clip, float ceiling);

} // namespace pimlet::baker
