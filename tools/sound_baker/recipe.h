// A sound effect as it is authored in content/sounds: layers of building blocks, placed in time.
#pragma once

#include <vector>

#include "sound_baker/dsp.h"
#include "sound_baker/instruments.h"

namespace pimlet {
class Fields;
class Node;
} // namespace pimlet

namespace pimlet::baker {

struct RecipeLayer {
    const Instrument* instrument = nullptr;
    Stroke stroke;
    // The frequencies struck together at each step. None is a rest.
    std::vector<std::vector<float>> steps;
    float start = 0;
    float stepTime = 0.09f;
    int repeat = 1;
    // When above 0, so many steps are picked at random and strewn over `scatterTime` seconds.
    int scatter = 0;
    float scatterTime = 1;
    float gain = 1;
    float pan = 0;
    float attack = 0.002f;
    // In hertz; 0 leaves the layer unfiltered.
    float lowpass = 0, highpass = 0;
};

struct Recipe {
    std::vector<RecipeLayer> layers;
    // The length of the loop in seconds; 0 for a sound that ends.
    float loop = 0;
    float reverb = 0;
    float reverbDecay = 1.2f;
    int variations = 1;
    // A sound that has a place in the world is baked as mono.
    bool isMono = false;

    // Reads the keys of a recipe into itself, beside those that the fields already list.
    void Read(const Node& node, Fields& fields);

    // Every take is equally loud, and each after the first differs a little in pitch, timing and grain.
    Clip Render(int take) const;
};

} // namespace pimlet::baker
