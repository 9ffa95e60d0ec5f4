/*
 * Synthesises the sounds of the named instruments. A player sets up its oscillators and filters,
 * then hands Generate a function that is called for one sample after another and keeps their state
 * between calls. Pitch comes from Stroke::FrequencyAt, and loudness over time mostly from Decay or
 * Breath. The struck and plucked instruments share Strike and differ in their tables of modes.
 * FindInstrument looks a player up by name in the table at the end. Random numbers come from the
 * caller's Dice, so changing the number or order of draws changes the sound.
 */
#include "sound_baker/instruments.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace pimlet::baker {
namespace {

// Samples `wave(time)` over the stroke's length.
template <class Wave>
Samples Generate(const Stroke& stroke, Wave wave) {
    // Calls `wave` once per frame in rising order of time, on which the oscillators and filters
    // inside it depend.
    Samples samples(FramesIn(stroke.length));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = wave(static_cast<float>(i) * SAMPLE_TIME);
    return samples;
}

// Falls from 1 to the edge of hearing in `length` seconds.
float Decay(float time, float length) {
    // At `length` the level is e^-5.5, about 0.004. The cap of 40 stops the fall near 4e-18, well
    // above the denormal range.
    return std::exp(-std::min(5.5f * time / length, 40.0f));
}

// Rises, holds and falls, as a breath does.
float Breath(float time, float length) {
    // The quarter keeps the rise of a short note clear of its fall, which starts at 60%. A note of
    // 0.08 s rises for 0.02 s and falls from 0.048 s.
    return Ramp(time, 0, std::min(0.025f, length / 4)) * (1 - Ramp(time, length * 0.6f, length));
}

// One way in which a struck body rings: its pitch, strength and life, relative to the note's.
struct Mode {
    // With a note of 1.2 s, {2, 0.3, 0.6} rings an octave up at strength 0.3 and dies away in 0.72
    // s.
    float ratio, gain, life;
};

// Adds up one decaying sine per mode, plus a burst of filtered noise for the blow, scaled by
// `knock`, that is gone in about 20 ms. The modes share the stroke's glide and vibrato, since
// their ratios multiply its current frequency.
Samples Strike(const Stroke& stroke, Dice& dice, float knock, std::initializer_list<Mode> modes) {
    std::vector<Oscillator> oscillators(modes.size());
    Filter mallet(stroke.frequency * 2.5f, 1);
    return Generate(stroke, [&](float time) {
        const float frequency = stroke.FrequencyAt(time);
        float sample = knock * mallet.Band(dice.Noise()) * Decay(time, 0.02f);
        // Starts again at every sample, so that a mode meets the same oscillator, and with it its
        // own phase, each time.
        auto oscillator = oscillators.begin();
        for (const Mode& mode : modes) {
            // Modes fade out between 7 and 14 kHz, far enough below half the sample rate not to
            // alias. In a bell at 3000 Hz, the mode at 5.43 would be at 16290 Hz and is silent.
            const float audible = 1 - Ramp(frequency * mode.ratio, 7000, 14000);
            const float level = mode.gain * audible * Decay(time, stroke.length * mode.life);
            sample += level * (oscillator++)->Sine(frequency * mode.ratio);
        }
        return sample;
    });
}

// The first two modes lie so close that they beat slowly: at 440 Hz they are 1.32 Hz apart.
Samples Bell(const Stroke& stroke, Dice& dice) {
    return Strike(stroke, dice, 0.1f,
                  {{1, 0.5f, 1},
                   {1.003f, 0.2f, 0.9f},
                   {2, 0.3f, 0.6f},
                   {3.01f, 0.16f, 0.35f},
                   {4.2f, 0.1f, 0.2f},
                   {5.43f, 0.05f, 0.1f}});
}

Samples Chime(const Stroke& stroke, Dice& dice) {
    return Strike(stroke, dice, 0.04f, {{1, 0.6f, 1}, {1.002f, 0.2f, 1}, {2.76f, 0.16f, 0.4f}, {5.4f, 0.06f, 0.15f}});
}

Samples Marimba(const Stroke& stroke, Dice& dice) {
    return Strike(stroke, dice, 0.35f, {{1, 0.9f, 1}, {3.98f, 0.25f, 0.25f}, {9.9f, 0.05f, 0.08f}});
}

// The knock is stronger than any of the modes, so the click dominates the start of the note.
Samples Wood(const Stroke& stroke, Dice& dice) {
    return Strike(stroke, dice, 1.2f, {{1, 0.7f, 1}, {1.58f, 0.35f, 0.6f}, {2.57f, 0.25f, 0.4f}, {4.1f, 0.1f, 0.25f}});
}

// The ratios are far from whole numbers, which blurs the sense of pitch.
Samples Metal(const Stroke& stroke, Dice& dice) {
    return Strike(stroke, dice, 0.6f,
                  {{1, 0.35f, 1},
                   {1.47f, 0.25f, 0.8f},
                   {2.09f, 0.25f, 0.7f},
                   {2.56f, 0.2f, 0.55f},
                   {3.39f, 0.15f, 0.4f},
                   {4.81f, 0.1f, 0.3f},
                   {6.73f, 0.06f, 0.2f}});
}

// Nearly whole ratios, as in a string, with the upper ones fading sooner.
Samples Pluck(const Stroke& stroke, Dice& dice) {
    return Strike(stroke, dice, 0.2f,
                  {{1, 0.6f, 1},
                   {2, 0.35f, 0.65f},
                   {3, 0.2f, 0.45f},
                   {4.003f, 0.1f, 0.3f},
                   {5.006f, 0.06f, 0.2f},
                   {6.01f, 0.05f, 0.15f},
                   {7.02f, 0.03f, 0.1f}});
}

Samples Thud(const Stroke& stroke, Dice& dice) {
    Oscillator body;
    Filter dust(stroke.frequency * 6);
    return Generate(stroke, [&](float time) {
        // The pitch starts at 2.2 times the note and drops to it within about 70 ms, so 60 Hz
        // begins at 132 Hz.
        const float punch = 1 + 1.2f * Decay(time, 0.07f);
        // Saturation adds the overtones by which small speakers suggest a low note.
        const float low = std::tanh(1.8f * body.Sine(stroke.FrequencyAt(time) * punch) * Decay(time, stroke.length));
        return low + 0.9f * dust.Low(dice.Noise()) * Decay(time, stroke.length / 2);
    });
}

Samples Pop(const Stroke& stroke, Dice&) {
    Oscillator bubble;
    return Generate(stroke, [&](float time) {
        // The pitch climbs from 0.6 of the note towards 1.25 times it: 400 Hz starts at 240 Hz and
        // ends near 493 Hz.
        const float rise = 1.25f - 0.65f * Decay(time, stroke.length * 1.5f);
        return bubble.Sine(stroke.FrequencyAt(time) * rise) * Ramp(time, 0, 0.006f) * Decay(time, stroke.length * 1.2f);
    });
}

Samples Boing(const Stroke& stroke, Dice&) {
    Oscillator spring, wobble;
    Filter twang(stroke.frequency);
    return Generate(stroke, [&](float time) {
        const float swing = wobble.Sine(17) * Decay(time, stroke.length * 2.5f);
        const float frequency = stroke.FrequencyAt(time) * (1.3f - 0.5f * Decay(time, stroke.length) + 0.16f * swing);
        // The cutoff swings with the pitch between 1.1 and 4.1 times the current frequency, so the
        // wobble is heard in the colour as well.
        twang.Tune(frequency * (2.6f + 1.5f * swing), 2.5f);
        return 0.7f * twang.Low(spring.Saw(frequency)) * Decay(time, stroke.length * 1.3f);
    });
}

Samples Tone(const Stroke& stroke, Dice&) {
    Oscillator first, second, third;
    return Generate(stroke, [&](float time) {
        const float frequency = stroke.FrequencyAt(time);
        const float wave =
            first.Sine(frequency) + 0.2f * second.Sine(2 * frequency) + 0.08f * third.Sine(3 * frequency);
        return 0.5f * wave * Breath(time, stroke.length);
    });
}

Samples Whistle(const Stroke& stroke, Dice& dice) {
    Oscillator pipe;
    Filter air(stroke.frequency);
    return Generate(stroke, [&](float time) {
        // Starts 4% flat and slides up to the note. The breath noise is tuned to the same
        // frequency, so the two move together.
        const float frequency = stroke.FrequencyAt(time) * (1 - 0.04f * Decay(time, 0.12f));
        air.Tune(frequency, 8);
        return (0.45f * pipe.Sine(frequency) + 0.9f * air.Band(dice.Noise())) * Breath(time, stroke.length);
    });
}

Samples Horn(const Stroke& stroke, Dice&) {
    Oscillator first, second;
    Filter bell(stroke.frequency);
    return Generate(stroke, [&](float time) {
        const float frequency = stroke.FrequencyAt(time) * (1 - 0.03f * Decay(time, 0.1f));
        const float breath = Breath(time, stroke.length);
        // The filter opens from 1 to 4.5 times the frequency as the breath grows, so that louder
        // is also brighter. The two saws are 0.4% apart and beat once a second at 250 Hz.
        bell.Tune(frequency * (1 + 3.5f * breath), 0.9f);
        return 0.4f * bell.Low(first.Saw(frequency * 0.998f) + second.Saw(frequency * 1.002f)) * breath;
    });
}

Samples Bird(const Stroke& stroke, Dice& dice) {
    // Two to five chirps share the stroke. These values are drawn once, before the first sample,
    // so they hold for the whole call.
    const float chirpLength = stroke.length / static_cast<float>(2 + dice.Below(4));
    const float sweep = dice.Between(-0.3f, 0.35f), arch = dice.Between(0.05f, 0.25f),
                drift = dice.Between(-0.15f, 0.1f);
    Oscillator throat;
    return Generate(stroke, [&](float time) {
        // A chirp sounds for 65% of its slot; then progress stays at 1, where the hump is
        // practically 0, and leaves a gap. Three chirps in 0.45 s get 0.15 s each and sound for
        // about 0.1 s.
        const float progress = std::min(std::fmod(time, chirpLength) / (0.65f * chirpLength), 1.0f);
        const float hump = std::sin(progress * TURN / 2);
        // Sweep and arch repeat in every chirp, while the drift runs over the whole stroke, so
        // later chirps sit higher or lower.
        const float bend = 1 + sweep * (progress - 0.5f) + arch * hump + drift * time / stroke.length;
        return 0.5f * throat.Sine(stroke.FrequencyAt(time) * bend) * hump * hump;
    });
}

// Noise around a frequency, equally strong however narrow or low its band is.
class NoiseBand {
public:
    float Next(Dice& dice, float frequency, float resonance) {
        m_band.Tune(frequency, resonance);
        m_hiss.Tune(frequency * 3);
        // The power a band lets through grows with its width, frequency / resonance, and the
        // square root cancels that. At a resonance of 0.9 the factor is 2.1 at 1000 Hz and 1.05 at
        // 4000 Hz.
        return m_hiss.Low(m_band.Band(dice.Noise())) * 70 * std::sqrt(resonance / frequency);
    }

private:
    // The 1000 is just a placeholder, as Next tunes both filters before using them.
    Filter m_band{1000}, m_hiss{1000};
};

Samples Puff(const Stroke& stroke, Dice& dice) {
    NoiseBand band;
    return Generate(stroke, [&](float time) {
        return band.Next(dice, stroke.FrequencyAt(time), 0.9f) * Decay(time, stroke.length);
    });
}

Samples Whoosh(const Stroke& stroke, Dice& dice) {
    NoiseBand band;
    return Generate(stroke, [&](float time) {
        const float progress = time / stroke.length;
        // Peaks at 40% of the stroke. The pitch follows it from 0.5 up to 1.3 times the frequency
        // and back, as the sound swells and fades.
        const float passing = Ramp(progress, 0, 0.4f) * (1 - Ramp(progress, 0.4f, 1));
        return 0.8f * band.Next(dice, stroke.FrequencyAt(time) * (0.5f + 0.8f * passing), 1.8f) * passing * passing;
    });
}

Samples Bed(const Stroke& stroke, Dice& dice) {
    const float slowPhase = dice.Between(0, TURN), fastPhase = dice.Between(0, TURN);
    NoiseBand band;
    return Generate(stroke, [&](float time) {
        // Two slow waves of about 7.6 s and 4.6 s, whose weights add up to 1, so the gust stays
        // between -1 and 1. With a swell of up to 1 the level therefore never goes below 0.
        const float gust = 0.6f * std::sin(time * 0.83f + slowPhase) + 0.4f * std::sin(time * 1.37f + fastPhase);
        const float level = 1 + stroke.swell * gust;
        // Stronger gusts are also higher: a swell of 0.5 moves the frequency between 0.8 and 1.2
        // times its value.
        return 0.5f * band.Next(dice, stroke.FrequencyAt(time) * (0.6f + 0.4f * level), 0.6f) * level;
    });
}

Samples Hum(const Stroke& stroke, Dice&) {
    Oscillator first, second, throb;
    // Tuned once from the starting frequency, so a glide moves the saws but not this filter.
    Filter casing(stroke.frequency * 4);
    return Generate(stroke, [&](float time) {
        const float frequency = stroke.FrequencyAt(time);
        const float level = 1 + stroke.swell * throb.Sine(2);
        return 0.35f * casing.Low(first.Saw(frequency) + second.Saw(frequency * 1.006f)) * level;
    });
}

// The players share one signature so that they fit in this table, which is why some take Dice that
// they do not use. Names must be unique, as the search stops at the first match.
constexpr Instrument INSTRUMENTS[] = {
    {"bell", Bell, 1.2f},   {"chime", Chime, 0.9f},    {"marimba", Marimba, 0.4f}, {"wood", Wood, 0.09f},
    {"metal", Metal, 0.8f}, {"pluck", Pluck, 0.7f},    {"thud", Thud, 0.22f},      {"pop", Pop, 0.1f},
    {"boing", Boing, 0.5f}, {"tone", Tone, 0.25f},     {"whistle", Whistle, 0.4f}, {"horn", Horn, 0.35f},
    {"bird", Bird, 0.45f},  {"puff", Puff, 0.12f},     {"whoosh", Whoosh, 0.4f},   {"bed", Bed, 2, true},
    {"hum", Hum, 2, true},  {"babble", Babble, 0.13f},
};

} // namespace

float Stroke::FrequencyAt(float time) const {
    // Called at every sample, so a steady note skips the costly functions, which would multiply by
    // 1 here.
    if (glide == 1 && vibrato == 0) return frequency;
    // The glide covers equal intervals in equal times: from 440 Hz with a glide of 2 it is at 622
    // Hz halfway and 880 Hz at the end. The vibrato swings six times a second, and the 12 turns
    // semitones into octaves.
    return frequency * std::pow(glide, time / length) * std::exp2(vibrato * std::sin(TURN * 6 * time) / 12);
}

const Instrument* FindInstrument(std::string_view name) {
    const auto found = std::ranges::find(INSTRUMENTS, name, &Instrument::name);
    // The pointer leads into the constant table, so it stays valid and the caller must not free
    // it.
    return found == std::end(INSTRUMENTS) ? nullptr : found;
}

} // namespace pimlet::baker
