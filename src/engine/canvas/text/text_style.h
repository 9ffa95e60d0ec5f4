// How a text is set: everything about its look that moves glyphs. Colour and outline do not, so they are not here.
#pragma once

#include <cstdint>

namespace pimlet {

enum class Font : uint8_t { Body, Heading, Icons };

// Where something sits in its rectangle. The baseline row puts a text's first baseline at a fixed height, so that
// texts of different sizes in equally high rectangles line up.
enum class Align : uint8_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    BaselineLeft,
    Baseline,
    BaselineRight,
};

// 0 at the left, 1 at the right.
constexpr float HorizontalShare(Align align) {
    return static_cast<float>(static_cast<int>(align) % 3) / 2;
}

// 0 at the top, 1 at the bottom.
constexpr float VerticalShare(Align align) {
    if (align >= Align::BaselineLeft) return 0.5f;
    const int row = static_cast<int>(align) / 3; // whole rows of three
    return static_cast<float>(row) / 2;
}

enum class TextOverflow : uint8_t { Spill, Ellipsis };

struct TextStyle {
    Font font = Font::Body;
    float size = 26;
    float minSize = 0; // above 0, the text shrinks down to this size until it fits its rectangle
    Align align = Align::Left;
    bool bold = false;
    bool italic = false;
    bool upperCase = false;
    bool rich = true;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Spill;
    int maxLines = 0;        // above 0, further lines are cut with an ellipsis
    float letterSpacing = 0; // in hundredths of the size
    float lineSpacing = 0;   // in hundredths of the size

    bool operator==(const TextStyle&) const = default;
};

} // namespace pimlet
