// Where a line of text may end, by the Unicode line breaking rules (which carry the Japanese ones: no line starts
// with a small kana or a closing mark), and where a caret may stand: between the clusters that a reader takes as one
// character, such as a letter with its accents, a flag or a family of emoji.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace pimlet {

// A space that a line may end on, and that takes no room when it does.
bool IsBreakingSpace(char32_t code);

// Control characters, joiners, direction marks and the modifiers of emoji: nothing is drawn for them alone.
bool IsZeroWidth(char32_t code);

// Whether a line may end before each character; never before the first.
std::vector<bool> LineBreaks(std::span<const char32_t> text);

// Whether each character starts a cluster that a caret never stands inside.
std::vector<bool> ClusterStarts(std::span<const char32_t> text);

// The place one cluster from `position` in UTF-8 text; `direction` is -1 or 1. It stays at the ends.
size_t ClusterStep(std::string_view text, size_t position, int direction);

// A place between two characters where only Japanese lets a line end: not at a space or a hyphen.
bool IsJapaneseBreak(char32_t before, char32_t after);

} // namespace pimlet
