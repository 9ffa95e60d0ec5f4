// Turns marked-up text into characters that each know their look.
//
// Tags: b, i, uppercase, noparse, color, alpha, size, voffset, mspace, indent, pos, align, link and sprite. Anything
// else between angle brackets prints as it is, and a doubled backslash prints as one. Players write this markup in
// chat, so every value is held to a range that cannot do harm.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/canvas/text/text_style.h"

namespace pimlet {

// A distance along a line: so many times the text's size, plus a share of the line's width.
struct LineDistance {
    float ems = 0;
    float share = 0;

    float Resolve(float size, float width) const { return ems * size + share * width; }
};

// Lengths are in multiples of the text's size.
struct TextLook {
    float scale = 1;
    float rise = 0;
    float cellWidth = 0; // above 0, every character is this wide
    float alpha = 1;
    std::optional<Color> color;
    std::optional<float> alignment; // from 0, left, to 1, right
    LineDistance indent;
    bool bold = false;
    bool italic = false;
};

struct RichText {
    struct Character {
        char32_t code = 0;
        uint32_t offset = 0; // of its first byte in the source
        uint32_t look = 0;
        int32_t sprite = -1;                  // index into `sprites`
        std::optional<LineDistance> position; // the pen jumps here first
    };

    static constexpr char32_t SPRITE_CODE = 0xFFFC;
    static constexpr float MIN_SCALE = 0.25f, MAX_SCALE = 1.5f;

    static RichText Parse(std::string_view source, const TextStyle& style);
    // Source that reads as the given text, whatever tags that holds.
    static std::string Literal(std::string_view text);

    // What a reader sees, without tags. A sprite reads as its name in square brackets.
    std::string Plain() const;

    std::vector<Character> characters;
    std::vector<TextLook> looks;
    std::vector<std::string> sprites;
};

} // namespace pimlet
