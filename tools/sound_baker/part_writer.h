// Turns the bars written for one track in one section into notes. docs/sound.md describes the notation.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sound_baker/notation.h"
#include "sound_baker/score.h"

namespace pimlet::baker {

// What the parts of a section have in common.
struct SectionFrame {
    double start = 0;
    int bars = 0;
    int beatsPerBar = 4;
    int transpose = 0;
    // The chords of each bar, which share it equally. They repeat to fill the section.
    std::vector<std::vector<Chord>> chords;
};

using Patterns = std::map<std::string, std::string, std::less<>>;

// Adds the notes to the track, repeating the bars to fill the section. Gives what is wrong with them, if anything.
std::optional<std::string> WritePart(std::string_view text, const Patterns& patterns, const SectionFrame& section,
                                     Track& track);

} // namespace pimlet::baker
