/*
 * Turns code points into UTF-16 and records the index of the character behind every unit, so that
 * a result per unit can be led back to its character.
 */
#include "engine/canvas/text/utf16_units.h"

namespace pimlet {

Utf16Units::Utf16Units(std::span<const char32_t> text) {
    units.reserve(text.size());
    owner.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t code = text[i];
        if (code > 0xFFFF) {
            // 0xD7C0 is 0xD800 less 0x10000 >> 10, so U+1F600 becomes D83D DE00.
            units.push_back(static_cast<char16_t>(0xD7C0 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 | (code & 0x3FF)));
            owner.insert(owner.end(), 2, i);
        } else {
            units.push_back(static_cast<char16_t>(code));
            owner.push_back(i);
        }
    }
}

} // namespace pimlet
