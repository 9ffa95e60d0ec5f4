/*
 * Parses the short text forms of pitches and chords into key numbers, hertz and scales. Notes and
 * chords share one reader for the letter and accidental, which shortens the view it is given, so
 * that the caller goes on with what is left: an octave digit or a chord suffix. Text that does not
 * fit gives an empty optional, and the caller words the error.
 */
#include "sound_baker/notation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pimlet::baker {
namespace {

struct ChordKind {
    std::string_view suffix;
    std::array<int, 7> scale;
    bool hasSeventh;
};

// Voicing takes every other entry, so "m" sounds 0, 3 and 7, and the entries between serve single
// degrees. The sus kinds put the fourth or second in the third's place.
constexpr ChordKind CHORD_KINDS[] = {
    {"", {0, 2, 4, 5, 7, 9, 11}, false},     {"m", {0, 2, 3, 5, 7, 8, 10}, false},
    {"7", {0, 2, 4, 5, 7, 9, 10}, true},     {"m7", {0, 2, 3, 5, 7, 9, 10}, true},
    {"maj7", {0, 2, 4, 5, 7, 9, 11}, true},  {"sus", {0, 2, 5, 5, 7, 9, 10}, false},
    {"sus2", {0, 2, 2, 5, 7, 9, 10}, false}, {"dim", {0, 1, 3, 5, 6, 8, 9}, false},
    {"aug", {0, 2, 4, 6, 8, 9, 10}, false},
};

// Takes a letter and its sharp or flat off the front, and gives the semitones above C.
std::optional<int> TakeNoteName(std::string_view& text) {
    // A letter's position is its distance from C: D is at 2, F at 5, B at 11.
    constexpr std::string_view LETTERS = "C_D_EF_G_A_B";
    if (text.empty() || text[0] < 'A' || text[0] > 'G') return std::nullopt;
    const int natural = static_cast<int>(LETTERS.find(text[0]));
    text.remove_prefix(1);
    if (!text.starts_with('#') && !text.starts_with('b')) return natural;
    const int accidental = text[0] == '#' ? 1 : -1;
    text.remove_prefix(1);
    // May leave the octave: Cb gives -1 and B# gives 12.
    return natural + accidental;
}

int KeyOfC(int octave) {
    return 12 * (octave + 1);
}

} // namespace

// The pieces are views into `text`, which must outlive them.
std::vector<std::string_view> Pieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        std::string_view piece = text.substr(0, text.find(separator));
        // The last piece has no separator after it, so the step is capped at what remains.
        text.remove_prefix(std::min(piece.size() + 1, text.size()));
        piece.remove_prefix(std::min(piece.find_first_not_of(" \n"), piece.size()));
        if (!piece.empty()) pieces.push_back(piece.substr(0, piece.find_last_not_of(" \n") + 1));
    }
    return pieces;
}

std::optional<int> ParseKey(std::string_view note) {
    const std::optional<int> semitones = TakeNoteName(note);
    if (!semitones || note.size() != 1 || note[0] < '0' || note[0] > '8') return std::nullopt;
    return KeyOfC(note[0] - '0') + *semitones;
}

std::optional<float> ParseFrequency(std::string_view pitch) {
    // Key 69 is A4 at 440 hertz, and twelve keys double it: C5 is key 72, about 523 hertz.
    if (const auto key = ParseKey(pitch)) return 440 * std::exp2(static_cast<float>(*key - 69) / 12);
    float hertz = 0;
    const auto [end, error] = std::from_chars(pitch.data(), pitch.data() + pitch.size(), hertz);
    // The whole text must be a number, and the negated range test also turns away NaN.
    if (error != std::errc() || end != pitch.data() + pitch.size() || !(hertz >= 20 && hertz <= 16000)) return {};
    return hertz;
}

std::optional<Chord> Chord::Parse(std::string_view name) {
    const std::optional<int> root = TakeNoteName(name);
    // Must follow TakeNoteName, which has cut `name` down to the suffix.
    const auto kind = std::ranges::find(CHORD_KINDS, name, &ChordKind::suffix);
    if (!root || kind == std::end(CHORD_KINDS)) return std::nullopt;
    // Wraps Cb from -1 to 11 and B# from 12 to 0.
    return Chord{(*root + 12) % 12, kind->scale, kind->hasSeventh};
}

int Chord::KeyOfDegree(int degree, int octave) const {
    // Roots from G up lie below the octave's C, which keeps a bass line in one register.
    const int rootKey = KeyOfC(octave) + (root >= 7 ? root - 12 : root);
    // Degrees count from 1. In G at octave 4 the root is 55, and degree 9 is 55 + 12 + 2 = 69.
    return rootKey + 12 * ((degree - 1) / 7) + scale[static_cast<size_t>((degree - 1) % 7)];
}

std::vector<int> Chord::Voicing(int octave) const {
    std::vector<int> keys;
    for (int degree = 1; degree <= (hasSeventh ? 7 : 5); degree += 2) {
        // Folds each key into the octave: F major at octave 4 gives 65, 69 and 60, so the keys are
        // not sorted.
        keys.push_back(KeyOfC(octave) + KeyOfDegree(degree, octave) % 12);
    }
    return keys;
}

} // namespace pimlet::baker
