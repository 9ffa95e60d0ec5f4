/*
 * Renders one take of a recipe. A Performance plays every layer into a single clip, either as a
 * timed sequence or as a random scatter, and both end in Strike, which synthesizes, filters, fades
 * and places one sound. Recipe::Render then adds reverb, folds or trims, and sets the level. All
 * chance comes from one generator seeded by the take, so an added or moved draw changes the draws
 * after it.
 */
#include "sound_baker/recipe.h"

#include <algorithm>
#include <cmath>

namespace pimlet::baker {
namespace {

constexpr float EFFECT_LOUDNESS = 0.15f, CEILING = 0.8f;
// The end of a looping bed overlaps its start for this long.
constexpr float BED_OVERLAP = 0.4f;

// Fades by equal power, which holds the level of noise steady where two ends overlap.
void ShapeForOverlap(Samples& samples) {
    // At most half the samples, so the two ramps never cross.
    const size_t overlap = std::min(FramesIn(BED_OVERLAP), samples.size() / 2);
    for (size_t i = 0; i < overlap; ++i) {
        // Halfway both ends stand at 0.71, and the squares of the two gains add up to 1
        // throughout.
        const float gain = std::sin(TURN / 4 * static_cast<float>(i) / static_cast<float>(overlap));
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}

// One take of a recipe while it is being put together.
class Performance {
public:
    Performance(const Recipe& recipe, int take)
        : m_recipe(recipe), m_dice(static_cast<uint32_t>(take) + 1), m_looseness(take == 0 ? 0 : 1) {
        // Take 0 has a looseness of 0, which makes this factor exactly 1. In other takes a noise
        // of 1 would raise the pitch by a semitone.
        m_detune = std::exp2(m_looseness * m_dice.Noise() / 12);
    }

    Clip Play() {
        for (const RecipeLayer& layer : m_recipe.layers) layer.scatter > 0 ? Scatter(layer) : Sequence(layer);
        // Moves the clip out, so a Performance plays only once.
        return std::move(m_clip);
    }

private:
    void Sequence(const RecipeLayer& layer) {
        const float gain = layer.gain * (1 + 0.25f * m_looseness * m_dice.Noise());
        // The shift is a share of the start, so a layer that starts at 0 stays there in every
        // take.
        float time = layer.start * (1 + 0.15f * m_looseness * m_dice.Noise());
        for (int round = 0; round < layer.repeat; ++round) {
            for (const std::vector<float>& step : layer.steps) {
                for (float frequency : step) Strike(layer, frequency, time, gain, layer.pan);
                // A rest has no frequencies but still takes its time.
                time += layer.stepTime;
            }
        }
    }

    void Scatter(const RecipeLayer& layer) {
        const float slot = layer.scatterTime / static_cast<float>(layer.scatter);
        for (int i = 0; i < layer.scatter; ++i) {
            // One strike falls at random within each slot, which spreads them out: 10 over 2
            // seconds puts strike 3 between 0.6 and 0.8. This chance applies to take 0 as well.
            const float time = layer.start + slot * (static_cast<float>(i) + m_dice.Between(0, 1));
            const float gain = layer.gain * m_dice.Between(0.35f, 1);
            const float pan = m_dice.Between(-0.8f, 0.8f);
            for (float frequency : layer.steps[m_dice.Below(layer.steps.size())]) {
                Strike(layer, frequency, time, gain, pan);
            }
        }
    }

    void Strike(const RecipeLayer& layer, float frequency, float time, float gain, float pan) {
        const bool fillsLoop = layer.instrument->isBed && m_recipe.loop > 0 && layer.scatter == 0;
        Stroke stroke = layer.stroke;
        stroke.frequency = frequency * m_detune;
        // A loop of 8 seconds gets a bed of 8.4, and the surplus is what overlaps the start.
        if (fillsLoop) stroke.length = m_recipe.loop + BED_OVERLAP;

        Samples samples = layer.instrument->play(stroke, m_dice);
        // New filters for each strike, so none carries over the state of the last.
        Filter lowpass(layer.lowpass), highpass(layer.highpass);
        for (float& sample : samples) {
            if (layer.lowpass > 0) sample = lowpass.Low(sample);
            if (layer.highpass > 0) sample = highpass.High(sample);
        }

        if (fillsLoop) {
            ShapeForOverlap(samples);
        } else {
            FadeEdges(samples, layer.attack, stroke.length * (layer.instrument->isBed ? 0.5f : 0.15f));
        }
        m_clip.Add(samples, FramesIn(time), gain, pan);
    }

    const Recipe& m_recipe;
    Dice m_dice;
    float m_looseness;
    float m_detune = 1;
    Clip m_clip;
};

} // namespace

Clip Recipe::Render(int take) const {
    Clip clip = Performance(*this, take).Play();
    // Reverb goes in before the fold, so that its tail is part of what is looped.
    if (reverb > 0) clip.Add(Reverberate(clip, reverbDecay), reverb);
    if (isMono) clip.left = clip.right = clip.Mono();
    if (loop > 0) {
        FoldIntoLoop(clip, FramesIn(loop));
    } else {
        TrimSilence(clip);
    }

    const float peak = clip.Peak();
    // The smaller gain wins: at loudness 0.05 and peak 0.5 the choices are 3 and 1.6, so the peak
    // decides and the effect stays below the usual loudness. Silence is left alone, as it would
    // divide by zero.
    if (peak > 0) clip.Scale(std::min(EFFECT_LOUDNESS / Loudness(clip, 1), CEILING / peak));
    return clip;
}

} // namespace pimlet::baker
