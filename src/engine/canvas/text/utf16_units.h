// A text in UTF-16, as the Unicode algorithms read it, with the character that each unit belongs to.
#pragma once

#include <span>
#include <vector>

namespace pimlet {

struct Utf16Units {
    explicit Utf16Units(std::span<const char32_t> text);

    std::vector<char16_t> units;
    std::vector<size_t> owner; // the index of each unit's character
};

} // namespace pimlet
