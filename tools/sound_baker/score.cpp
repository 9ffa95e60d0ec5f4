/*
 * Holds the table of playable sounds and answers the two questions of time that a performance asks
 * of a score: when a beat falls in seconds, and how loud the mix is at it. Both answers are worked
 * out afresh from the score's fields at each call, so nothing has to be kept in step when a score
 * changes.
 */
#include "sound_baker/score.h"

#include <algorithm>
#include <cmath>

namespace pimlet::baker {
namespace {

using enum Patch::Role;

// The number is a program in the upper group and a drum key in the lower, so 36 is both
// "slap-bass" and "kick", and only the role tells them apart. A name must appear once, since Find
// stops at the first match.
constexpr Patch PATCHES[] = {
    {"piano", 0, Lead, 0.9f},
    {"electric-piano", 4, Backing, 0.6f},
    {"clavinet", 7, Backing, 0.5f},
    {"celesta", 8, Lead, 0.8f},
    {"glockenspiel", 9, Lead, 0.6f},
    {"music-box", 10, Lead, 0.8f},
    {"vibraphone", 11, Lead, 0.9f},
    {"marimba", 12, Lead, 1},
    {"xylophone", 13, Lead, 0.8f},
    {"bells", 14, Backing, 0.5f},
    {"organ", 16, Backing, 0.5f},
    {"church-organ", 19, Backing, 0.7f},
    {"accordion", 21, Lead, 0.8f},
    {"harmonica", 22, Lead, 0.8f},
    {"guitar", 24, Backing, 0.6f},
    {"steel-guitar", 25, Backing, 0.6f},
    {"clean-guitar", 27, Backing, 0.5f},
    {"muted-guitar", 28, Backing, 0.45f},
    {"rock-guitar", 29, Lead, 0.8f},
    {"upright-bass", 32, Bass, 0.85f},
    {"bass", 33, Bass, 0.85f},
    {"slap-bass", 36, Bass, 0.8f},
    {"synth-bass", 38, Bass, 0.85f},
    {"violin", 40, Lead, 0.9f},
    {"cello", 42, Bass, 0.7f},
    {"pizzicato", 45, Backing, 0.6f},
    {"harp", 46, Backing, 0.6f},
    {"timpani", 47, Bass, 0.8f},
    {"strings", 48, Backing, 0.5f},
    {"synth-strings", 50, Backing, 0.45f},
    {"choir", 52, Backing, 0.5f},
    {"orchestra-hit", 55, Backing, 0.7f},
    {"trumpet", 56, Lead, 0.9f},
    {"tuba", 58, Bass, 0.8f},
    {"horn", 60, Lead, 0.9f},
    {"brass", 61, Lead, 0.8f},
    {"synth-brass", 62, Backing, 0.6f},
    {"sax", 65, Lead, 0.9f},
    {"clarinet", 71, Lead, 0.9f},
    {"flute", 73, Lead, 0.9f},
    {"pan-flute", 75, Lead, 0.9f},
    {"whistle", 78, Lead, 0.8f},
    {"ocarina", 79, Lead, 0.9f},
    {"square", 80, Lead, 0.8f},
    {"saw", 81, Lead, 0.85f},
    {"pad", 89, Backing, 0.45f},
    {"polysynth", 90, Backing, 0.55f},
    {"sweep", 95, Backing, 0.4f},
    {"crystal", 98, Backing, 0.5f},
    {"banjo", 105, Backing, 0.5f},
    {"koto", 107, Lead, 0.8f},
    {"kalimba", 108, Lead, 0.9f},
    {"steel-drum", 114, Lead, 0.9f},
    {"taiko", 116, Bass, 0.8f},
    {"riser", 119, Backing, 0.4f},

    {"kick", 36, Kick, 0.85f},
    {"rim", 37, Drum, 0.25f},
    {"snare", 38, Accent, 0.55f},
    {"clap", 39, Accent, 0.45f},
    {"hat", 42, Drum, 0.18f},
    {"low-tom", 43, Drum, 0.55f},
    {"open-hat", 46, Drum, 0.22f},
    {"tom", 47, Drum, 0.55f},
    {"crash", 49, Accent, 0.5f},
    {"high-tom", 50, Drum, 0.5f},
    {"ride", 51, Drum, 0.22f},
    {"tambourine", 54, Drum, 0.2f},
    {"cowbell", 56, Drum, 0.2f},
    {"bongo", 60, Drum, 0.3f},
    {"conga", 63, Drum, 0.3f},
    {"shaker", 70, Drum, 0.14f},
    {"woodblock", 76, Drum, 0.22f},
    {"triangle", 81, Drum, 0.14f},
};

} // namespace

// The result points into the constant table, so it stays valid for the whole run and nobody has to
// free it.
const Patch* Patch::Find(std::string_view name) {
    const auto found = std::ranges::find(PATCHES, name, &Patch::name);
    return found == std::end(PATCHES) ? nullptr : found;
}

double Score::SecondsAt(double beat) const {
    const double phase = beat - std::floor(beat);
    // The delay grows to its largest at the half beat and shrinks back to none, so whole beats
    // never move. At 120 bpm and a swing of 0.33, beat 2.5 comes at 2.665 * 0.5 = 1.33 seconds
    // instead of 1.25. Swing must stay below 1, or the second half of a beat would stand still or
    // run backwards.
    return (beat + swing * std::min(phase, 1 - phase)) * 60 / bpm;
}

float Score::LevelAt(double beat) const {
    // Expects the swells in order of time and each starting where the last one ends, because the
    // first that has not ended decides the level.
    for (const Swell& swell : swells) {
        // Skips a swell at its very end, so the next one takes over on that beat, and one of
        // length 0 is passed over before the division below.
        if (beat >= swell.start + swell.length) continue;
        // A swell from 0.5 to 1 over beats 0 to 8 gives 0.875 at beat 6.
        return std::lerp(swell.from, swell.to, static_cast<float>((beat - swell.start) / swell.length));
    }
    // The last level holds after the final swell, which includes the time a song takes to ring
    // out.
    return swells.empty() ? 1 : swells.back().to;
}

} // namespace pimlet::baker
