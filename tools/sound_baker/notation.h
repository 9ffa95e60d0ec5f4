// The text forms of notes, chords and bars that recipes and scores are written in.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace pimlet::baker {

// The trimmed, non-empty pieces between separators.
std::vector<std::string_view> Pieces(std::string_view text, char separator);

// The key number of a note such as "C4" (60), "F#5" or "Bb2".
std::optional<int> ParseKey(std::string_view note);

// A note, or a plain number of hertz.
std::optional<float> ParseFrequency(std::string_view pitch);

struct Chord {
    // Semitones above C.
    int root = 0;
    // Semitones from the root to the chord's degrees 1 to 7.
    std::array<int, 7> scale{};
    bool hasSeventh = false;

    // Reads "C", "F#m", "G7", "Am7", "Fmaj7", "Dsus", "Dsus2", "Bdim" and "Caug".
    static std::optional<Chord> Parse(std::string_view name);

    // Degree 1 is the root in `octave`, and 8 the root above it.
    int KeyOfDegree(int degree, int octave) const;
    // All its notes, inverted to lie within `octave` so that a change of chord moves as little as possible.
    std::vector<int> Voicing(int octave) const;
};

} // namespace pimlet::baker
