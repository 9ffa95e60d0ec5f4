// Where a line of text may end: after spaces and hyphens, and between Japanese characters unless that would strand
// punctuation.
#pragma once

namespace pimlet {

// A space that a line may end on, and that takes no room when it does.
bool IsBreakingSpace(char32_t code);

// Control characters, joiners, direction marks and the modifiers of emoji: nothing is drawn for them.
bool IsZeroWidth(char32_t code);

bool CanBreakBetween(char32_t before, char32_t after);

// A place between two characters where only Japanese lets a line end: not at a space or a hyphen.
bool IsJapaneseBreak(char32_t before, char32_t after);

} // namespace pimlet
