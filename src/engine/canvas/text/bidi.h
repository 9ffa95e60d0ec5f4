// Text that runs right to left, as Hebrew and Arabic do, among text that runs left to right. Each paragraph takes the
// direction of its first letter that has one. Letters keep their own direction, numbers run left to right, and what
// lies between takes the direction of its neighbours when both agree, else the paragraph's. What an isolate holds
// (between U+2066..U+2068 and U+2069) runs its own way, and counts as a neutral to what lies around it. Arabic letters
// take the form that joins them to their neighbours.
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

// The logical indices of `levels` from left to right.
std::vector<size_t> VisualOrder(std::span<const uint8_t> levels);

// Text from elsewhere, such as a player's name, set within a text of the interface: where it holds a letter that runs
// right to left, it is wrapped in marks that let it run its own way without turning its surroundings round. Other text
// comes back as it is.
std::string IsolateDirection(std::string_view text);

// A bracket's mirror image, for a bracket in text that runs right to left; any other character as it is.
char32_t Mirrored(char32_t code);

// The character to draw for each: Arabic letters in their joining forms, and lam and alef as one. Zero for a
// character that the one before it took in.
std::vector<char32_t> JoinArabic(std::span<const char32_t> text);

} // namespace pimlet
