// Text that runs right to left, as Hebrew and Arabic do, among text that runs left to right, by the Unicode
// bidirectional algorithm in full. Each paragraph takes the direction of its first letter that has one. What an
// isolate holds (between U+2066..U+2068 and U+2069) runs its own way, and counts as a neutral to what lies around it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pimlet {

// Even levels run left to right, odd ones right to left. The paragraphs end at line feeds, which take their level.
std::vector<uint8_t> ResolveLevels(std::span<const char32_t> text);

inline bool IsRightToLeft(uint8_t level) {
    return (level & 1) != 0;
}

// Whether a paragraph's first letter that has a direction runs right to left.
bool StartsRightToLeft(std::span<const char32_t> paragraph);

// The logical indices of `levels` from left to right: the levels of one line, after those of its trailing spaces
// went back to the paragraph's.
std::vector<size_t> VisualOrder(std::span<const uint8_t> levels);

// Text from elsewhere, such as a player's name, set within a text of the interface: where it holds a letter that runs
// right to left, it is wrapped in marks that let it run its own way without turning its surroundings round. Other text
// comes back as it is.
std::string IsolateDirection(std::string_view text);

// The writing system of each character, as a number that is the same for the same system. Digits, punctuation and
// marks take the system of the letters before them, or at the start of those after them.
std::vector<int> ScriptsOf(std::span<const char32_t> text);

// A bracket's mirror image, for a bracket in text that runs right to left; any other character as it is.
char32_t Mirrored(char32_t code);

} // namespace pimlet
