/*
 * Performs a score one track at a time on a single FluidSynth instance, so that each part can be
 * measured and levelled before it joins the mix. Every part also feeds a second clip by its reverb
 * amount, and that sum is reverberated once. Swells, looping or trimming, and the final loudness
 * then work on the whole mix, in that order.
 */
#include "sound_baker/orchestra.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace pimlet::baker {
namespace {

constexpr float SONG_LOUDNESS = 0.18f, CEILING = 0.78f;
constexpr float RING_OUT = 2.5f, HALL_DECAY = 1.9f;
constexpr int CHANNEL = 0, DRUM_BANK = 128;

// The defaulted comparison follows the order of the members, so moving one changes the order of
// play.
struct KeyChange {
    size_t frame;
    // 0 lets the key go, which must happen before it is struck again at the same moment.
    int velocity;
    int key;

    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the 0 in the generated comparison for a pointer.
    auto operator<=>(const KeyChange&) const = default;
};

std::vector<KeyChange> KeyChangesOf(const Score& score, const Track& track) {
    std::vector<KeyChange> changes;
    // Seeded by the patch, so the same track gets the same small unevenness at every bake.
    Dice hand(static_cast<uint32_t>(track.patch->number));
    for (const Note& note : track.notes) {
        // A strength of 0.8 gives about 94, give or take 4. The clamp keeps a soft note from
        // reaching 0, which would release the key instead.
        const int velocity = static_cast<int>(note.strength * 118 + hand.Between(-4, 4));
        changes.push_back({FramesIn(score.SecondsAt(note.start)), std::clamp(velocity, 1, 127), note.key});
        // Drums are never released, so a track's gate has no effect on them.
        if (track.patch->IsDrum()) continue;
        changes.push_back({FramesIn(score.SecondsAt(note.start + note.length * track.gate)), 0, note.key});
    }
    std::ranges::sort(changes);
    return changes;
}

class Synthesizer {
public:
    explicit Synthesizer(const std::filesystem::path& instrumentBank) {
        fluid_settings_setnum(m_settings.get(), "synth.sample-rate", SAMPLE_RATE);
        // With its own reverb and chorus off, the synthesizer gives dry parts, and the only hall
        // is the one PerformScore adds.
        fluid_settings_setint(m_settings.get(), "synth.reverb.active", 0);
        fluid_settings_setint(m_settings.get(), "synth.chorus.active", 0);
        fluid_settings_setint(m_settings.get(), "synth.lock-memory", 0);
        // Unpacking the whole bank would take longer than playing the song.
        fluid_settings_setint(m_settings.get(), "synth.dynamic-sample-loading", 1);
        // The settings above have to be in place before the synthesizer is created from them.
        m_synth.reset(new_fluid_synth(m_settings.get()));
        m_bank = fluid_synth_sfload(m_synth.get(), instrumentBank.c_str(), 0);
    }

    bool IsReady() const { return m_bank != FLUID_FAILED; }

    Clip Play(const Score& score, const Track& track, size_t frames) {
        const bool isDrum = track.patch->IsDrum();
        // The instance is shared by all tracks, so notes still ringing from the previous one would
        // leak into this part.
        fluid_synth_all_sounds_off(m_synth.get(), CHANNEL);
        // For a drum the patch number is a key, not a program, so the program comes from the
        // score's kit.
        fluid_synth_program_select(m_synth.get(), CHANNEL, m_bank, isDrum ? DRUM_BANK : 0,
                                   isDrum ? score.kit : track.patch->number);
        Clip clip;
        clip.Resize(frames);
        size_t done = 0;
        // Renders the sound up to each change before making it. Changes on the same frame follow
        // each other with nothing rendered between, and a velocity of 0 acts as a note-off.
        for (const KeyChange& change : KeyChangesOf(score, track)) {
            Render(clip, done, change.frame);
            fluid_synth_noteon(m_synth.get(), CHANNEL, change.key, change.velocity);
        }
        Render(clip, done, frames);
        return clip;
    }

private:
    void Render(Clip& clip, size_t& done, size_t until) {
        if (until <= done) return;
        fluid_synth_write_float(m_synth.get(), static_cast<int>(until - done), &clip.left[done], 0, 1,
                                &clip.right[done], 0, 1);
        done = until;
    }

    // Declared before the synthesizer so that it is destroyed after it, since the synthesizer uses
    // the settings until it is deleted.
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> m_settings{new_fluid_settings(),
                                                                                   delete_fluid_settings};
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> m_synth{nullptr, delete_fluid_synth};
    int m_bank = FLUID_FAILED;
};

void Balance(Clip& part, const Track& track) {
    const float loudness = Loudness(part, 0.85f);
    // A silent part has no loudness to divide by.
    if (loudness <= 0) return;
    const float gain = track.volume * track.patch->volume / loudness;
    // The squares of the two pan factors add up to 2 at any pan, which keeps the power steady: 0.5
    // gives about 0.71 and 1.22.
    for (float& sample : part.left) sample *= gain * std::sqrt(1 - track.pan);
    for (float& sample : part.right) sample *= gain * std::sqrt(1 + track.pan);
}

void ApplySwells(Clip& mix, const Score& score) {
    // Each frame closes a small part of the gap, a time constant of 10 ms, so a jump between
    // swells does not click.
    constexpr float SMOOTHING = SAMPLE_TIME / 0.01f;
    const double beatsPerFrame = score.bpm / 60.0 / SAMPLE_RATE;
    float level = score.LevelAt(0);
    for (size_t i = 0; i < mix.Frames(); ++i) {
        level += (score.LevelAt(static_cast<double>(i) * beatsPerFrame) - level) * SMOOTHING;
        mix.left[i] *= level;
        mix.right[i] *= level;
    }
}

} // namespace

std::optional<Clip> PerformScore(const Score& score, const std::filesystem::path& instrumentBank) {
    Synthesizer synthesizer(instrumentBank);
    if (!synthesizer.IsReady()) return std::nullopt;

    const double seconds = score.SecondsAt(score.beats);
    Clip mix, hall;
    for (const Track& track : score.tracks) {
        // Renders past the last beat so that the final notes can die away.
        Clip part = synthesizer.Play(score, track, FramesIn(seconds + RING_OUT));
        Balance(part, track);
        mix.Add(part, 1);
        hall.Add(part, track.reverb);
    }
    mix.Add(Reverberate(hall, HALL_DECAY), 1);
    // Comes after the reverb, so the hall swells along with the parts.
    ApplySwells(mix, score);

    if (score.loops) {
        FoldIntoLoop(mix, FramesIn(seconds));
    } else {
        // The reverb may have lengthened the mix, so it is cut first and the fade-out ends where
        // the clip does.
        mix.Resize(FramesIn(seconds + RING_OUT));
        FadeEdges(mix.left, 0.002f, RING_OUT / 2);
        FadeEdges(mix.right, 0.002f, RING_OUT / 2);
        TrimSilence(mix);
    }
    if (mix.Peak() > 0) mix.Scale(SONG_LOUDNESS / Loudness(mix, 0.8f));
    // Must come last, as the scaling above can lift peaks over the ceiling.
    Limit(mix, CEILING);
    return mix;
}

} // namespace pimlet::baker
