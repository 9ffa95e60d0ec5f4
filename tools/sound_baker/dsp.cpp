/*
 * Implements the clips, filters, oscillators and whole-clip effects from which sounds are built.
 * Filters, oscillators and delays carry state from one sample to the next, so a signal needs its
 * own object and must be fed in time order. Reverberate runs a Room frame by frame, and Loudness
 * works on the block powers from WeightedPowers. The effects that take a Clip by reference change
 * it in place, and some change its length.
 */
#include "sound_baker/dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace pimlet::baker {
namespace {

// Keeps feedback loops out of the denormal range, where they would run a hundred times slower.
constexpr float FLOOR_NOISE = 1e-18f;

// A ring buffer in which a sample comes back after as many pushes as there are frames. Oldest must
// be read before Push, which overwrites that slot. The length must be at least 1.
class Delay {
public:
    explicit Delay(size_t frames) : m_line(frames) {}

    float Oldest() const { return m_line[m_cursor]; }
    void Push(float sample) {
        m_line[m_cursor] = sample;
        if (++m_cursor == m_line.size()) m_cursor = 0;
    }
    // Smears a sample over time without changing its colour.
    float Diffuse(float input) {
        // An all-pass filter, which needs the same 0.6 in both places. A lone 1 comes out as -0.6
        // at once, then as 1 - 0.36 = 0.64 after one delay, then 0.384 after two.
        const float delayed = Oldest();
        const float stored = input + 0.6f * delayed;
        Push(stored);
        return delayed - 0.6f * stored;
    }

private:
    Samples m_line;
    size_t m_cursor = 0;
};

// Eight delay lines that feed each other, each losing its highs a little faster than its lows.
class Room {
public:
    explicit Room(float decay) {
        // The lengths are primes, so the echoes of different lines seldom coincide. The feedback
        // brings any line down to a thousandth in `decay` seconds: with a decay of 1 s, 1031
        // frames last 23 ms and keep about 0.85 per pass, while 3089 frames keep about 0.62.
        for (size_t frames : {1031, 1327, 1523, 1871, 2053, 2311, 2693, 3089}) {
            m_lines.push_back({Delay(frames), std::pow(0.001f, static_cast<float>(frames) * SAMPLE_TIME / decay)});
        }
    }

    void Step(float input, float& left, float& right) {
        input = m_rumble.High(input + FLOOR_NOISE);
        for (Delay& diffuser : m_diffusers) input = diffuser.Diffuse(input);

        float sum = 0;
        for (Line& line : m_lines) {
            // Moving 0.6 of the way to the new value is a gentle low-pass, and this is where the
            // highs die sooner. All the outputs must be known before the first push, since the sum
            // mixes them.
            line.output += 0.6f * (line.delay.Oldest() * line.feedback - line.output);
            sum += line.output;
        }
        // Taking away a quarter of the sum of eight lines mixes them without changing their total
        // energy. A lone output of 1 returns 0.75 to its own line and -0.25 to the seven others:
        // 0.5625 + 7 * 0.0625 = 1.
        for (Line& line : m_lines) line.delay.Push(input + line.output - sum / 4 + FLOOR_NOISE);

        // Even lines feed the left and odd lines the right, so that a mono input comes out wide.
        left = 0.4f * (m_lines[0].output - m_lines[2].output + m_lines[4].output - m_lines[6].output);
        right = 0.4f * (m_lines[1].output - m_lines[3].output + m_lines[5].output - m_lines[7].output);
    }

private:
    struct Line {
        Delay delay;
        float feedback;
        float output = 0;
    };

    Filter m_rumble{180};
    std::array<Delay, 4> m_diffusers{Delay(113), Delay(179), Delay(293), Delay(421)};
    std::vector<Line> m_lines;
};

// Mean power of each block, with the lows turned down and the highs up as the ear does.
std::vector<float> WeightedPowers(const Clip& clip, size_t blockFrames) {
    // The extra block takes the remainder: 5000 frames in blocks of 2205 need three. It also
    // leaves one zero for an empty clip.
    std::vector<float> powers(clip.Frames() / blockFrames + 1);
    for (const Samples* channel : {&clip.left, &clip.right}) {
        Filter lows(70), highs(1500);
        for (size_t i = 0; i < channel->size(); ++i) {
            const float body = lows.High((*channel)[i] + FLOOR_NOISE);
            const float heard = body + 0.6f * highs.High(body + FLOOR_NOISE);
            // The 2 averages the two channels. A block that is only partly filled is still divided
            // by its full length, so it counts as quieter.
            powers[i / blockFrames] += heard * heard / static_cast<float>(2 * blockFrames);
        }
    }
    return powers;
}

} // namespace

void Clip::Resize(size_t frames) {
    left.resize(frames);
    right.resize(frames);
}

void Clip::Scale(float gain) {
    for (float& sample : left) sample *= gain;
    for (float& sample : right) sample *= gain;
}

// The squares of the two pan factors add up to 2, so the power stays the same wherever the sound
// is placed. A pan of 0 leaves both sides at `gain`; a pan of 1 gives 0 and 1.41 times it. Beyond
// -1 to 1 a square root would be of a negative number.
void Clip::Add(const Samples& mono, size_t start, float gain, float pan) {
    Resize(std::max(Frames(), start + mono.size()));
    const float leftGain = gain * std::sqrt(1 - pan), rightGain = gain * std::sqrt(1 + pan);
    for (size_t i = 0; i < mono.size(); ++i) {
        left[start + i] += mono[i] * leftGain;
        right[start + i] += mono[i] * rightGain;
    }
}

void Clip::Add(const Clip& other, float gain) {
    Resize(std::max(Frames(), other.Frames()));
    for (size_t i = 0; i < other.Frames(); ++i) {
        left[i] += other.left[i] * gain;
        right[i] += other.right[i] * gain;
    }
}

Samples Clip::Mono() const {
    Samples mono(Frames());
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = (left[i] + right[i]) / 2;
    return mono;
}

float Clip::Peak() const {
    float peak = 0;
    for (size_t i = 0; i < Frames(); ++i) peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    return peak;
}

void Filter::Tune(float frequency, float resonance) {
    // The tangent grows without bound towards half the sample rate, hence the clamp, which holds
    // the frequency between about 4 and 19845 Hz. The filter's state is left alone, so retuning in
    // mid-sound is allowed.
    m_slope = std::tan(TURN / 2 * std::clamp(frequency * SAMPLE_TIME, 1e-4f, 0.45f));
    m_damping = 1 / resonance;
    m_scale = 1 / (1 + m_slope * (m_slope + m_damping));
}

// Moves the filter on by one sample. Low, Band and High each call this, so asking for two of them
// with the same input would advance time twice. The states change last, because both outputs are
// worked out from the old ones.
void Filter::Step(float input) {
    m_band = m_scale * (m_bandState + m_slope * (input - m_lowState));
    m_low = m_lowState + m_slope * m_band;
    m_bandState = 2 * m_band - m_bandState + FLOOR_NOISE;
    m_lowState = 2 * m_low - m_lowState;
}

float Oscillator::Sine(float frequency) {
    const float sample = std::sin(TURN * m_phase);
    // The phase counts turns from 0 to 1. A new frequency alters just the step, so the wave bends
    // without a jump.
    m_phase += frequency * SAMPLE_TIME;
    m_phase -= std::floor(m_phase);
    return sample;
}

float Oscillator::Saw(float frequency) {
    const float step = frequency * SAMPLE_TIME;
    float sample = 2 * m_phase - 1;
    // Rounds the drop from 1 to -1 over one step on either side, so that it passes through 0. With
    // a step of 0.1, phase 0.95 gives 0.9 - 0.25 = 0.65 and phase 0.05 gives -0.9 + 0.25 = -0.65.
    if (m_phase < step) sample += (1 - m_phase / step) * (1 - m_phase / step);
    if (m_phase > 1 - step) sample -= (1 - (1 - m_phase) / step) * (1 - (1 - m_phase) / step);
    m_phase += step;
    m_phase -= std::floor(m_phase);
    return sample;
}

float Ramp(float value, float from, float to) {
    // Tested first, so that equal bounds make a plain step and never reach the division.
    if (value >= to) return 1;
    if (value <= from) return 0;
    const float x = (value - from) / (to - from);
    return x * x * (3 - 2 * x);
}

void FadeEdges(Samples& samples, float fadeIn, float fadeOut) {
    const size_t count = samples.size();
    // A sound shorter than its fade is covered as far as it goes, and where the two fades overlap
    // they multiply.
    for (size_t i = 0; i < std::min(count, FramesIn(fadeIn)); ++i) {
        samples[i] *= Ramp(static_cast<float>(i) * SAMPLE_TIME, 0, fadeIn);
    }
    for (size_t i = 0; i < std::min(count, FramesIn(fadeOut)); ++i) {
        samples[count - 1 - i] *= Ramp(static_cast<float>(i) * SAMPLE_TIME, 0, fadeOut);
    }
}

Clip Reverberate(const Clip& dry, float decay) {
    Room room(decay);
    Clip wet;
    // The room needs time to ring out after the dry sound ends, so the result is longer by
    // `decay`.
    wet.Resize(dry.Frames() + FramesIn(decay));
    for (size_t i = 0; i < wet.Frames(); ++i) {
        const float input = i < dry.Frames() ? (dry.left[i] + dry.right[i]) / 2 : 0;
        room.Step(input, wet.left[i], wet.right[i]);
    }
    return wet;
}

void TrimSilence(Clip& clip) {
    const float threshold = clip.Peak() * 0.002f;
    size_t frames = clip.Frames();
    // The comparison is strict, so a silent clip, whose threshold is 0, is not shortened.
    while (frames > 1 && std::max(std::abs(clip.left[frames - 1]), std::abs(clip.right[frames - 1])) < threshold) {
        --frames;
    }
    // Leaves 10 ms beyond the last audible frame, so that half of the 20 ms fade falls there.
    clip.Resize(frames + FramesIn(0.01));
    FadeEdges(clip.left, 0, 0.02f);
    FadeEdges(clip.right, 0, 0.02f);
}

void FoldIntoLoop(Clip& clip, size_t frames) {
    for (size_t i = frames; i < clip.Frames(); ++i) {
        // The remainder lets a tail longer than the loop wrap repeatedly: with 100 frames, frame
        // 230 lands on 30. `frames` must not be 0.
        clip.left[i % frames] += clip.left[i];
        clip.right[i % frames] += clip.right[i];
    }
    clip.Resize(frames);
}

float Loudness(const Clip& clip, float quantile) {
    constexpr size_t BLOCKS_PER_WINDOW = 4;
    std::vector<float> powers = WeightedPowers(clip, FramesIn(0.05));
    for (size_t i = 0; i < powers.size(); ++i) {
        const size_t end = std::min(powers.size(), i + BLOCKS_PER_WINDOW);
        // Overwriting in place works because a window looks only at its own block and later ones.
        powers[i] = std::accumulate(powers.data() + i, powers.data() + end, 0.0f) / BLOCKS_PER_WINDOW;
    }
    // Drops pauses more than about 25 dB below the loudest window, so that they do not pull the
    // quantile down. The loudest itself stays, so the list is never empty.
    const float audible = std::ranges::max(powers) * 0.003f;
    std::erase_if(powers, [&](float power) { return power < audible; });
    std::ranges::sort(powers);
    return std::sqrt(powers[static_cast<size_t>(quantile * static_cast<float>(powers.size() - 1))]);
}

void Limit(Clip& clip, float ceiling) {
    constexpr float ATTACK_PER_SAMPLE = SAMPLE_TIME / 0.005f, RELEASE_PER_SAMPLE = SAMPLE_TIME / 0.25f;
    Samples gains(clip.Frames());
    float gain = 1;
    for (size_t i = 0; i < gains.size(); ++i) {
        const float peak = std::max({ceiling, std::abs(clip.left[i]), std::abs(clip.right[i])});
        // The gain drops at once at a peak, then climbs back at a rate of 1 per 0.25 s. With a
        // ceiling of 1, a peak of 2 gives 0.5, and recovery takes 0.125 s.
        gains[i] = gain = std::min(ceiling / peak, gain + RELEASE_PER_SAMPLE);
    }
    // Going backwards lets the gain start to fall before the peak arrives.
    gain = 1;
    for (size_t i = gains.size(); i-- > 0;) {
        // Never above the gain of the first pass, so the ceiling still holds. A drop to 0.5 begins
        // 2.5 ms ahead of its peak.
        gain = std::min(gains[i], gain + ATTACK_PER_SAMPLE);
        clip.left[i] *= gain;
        clip.right[i] *= gain;
    }
}

} // namespace pimlet::baker
