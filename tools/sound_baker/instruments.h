// The building blocks of sound effects. Each turns one note into mono samples of about the same strength.
#pragma once

#include <string>
#include <string_view>

#include "sound_baker/dsp.h"

namespace pimlet::baker {

// One note to be played by a building block.
struct Stroke {
    float frequency = 440;
    // The frequency at the end, as a multiple of that at the start.
    float glide = 1;
    float length = 0.3f;
    // Depth in semitones.
    float vibrato = 0;
    // Beds only: how far the level wanders, from 0 to 1.
    float swell = 0;
    // Babble only.
    std::string words;

    float FrequencyAt(float time) const;
};

struct Instrument {
    std::string_view name;
    Samples (*play)(const Stroke&, Dice&);
    float defaultLength;
    // A bed fills the whole of a looping sound.
    bool isBed = false;
};

// Null when there is none of that name.
const Instrument* FindInstrument(std::string_view name);

// A small voice that speaks the rhythm, vowels and punctuation of `stroke.words`.
Samples Babble(const Stroke& stroke, Dice& dice);

} // namespace pimlet::baker
