// One thing to draw for a laid-out text: a glyph, or a rounded box of a key cap.
#pragma once

#include <optional>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/canvas/text/font_library.h"

namespace pimlet {

struct TextMark {
    std::optional<Glyph> glyph;
    Vec2 position{0};           // a glyph's pen, or a box's bottom-left corner
    Vec2 size{0};               // a glyph's em, or a box's size
    float radius = 0;           // of a box
    std::optional<Color> color; // none for the text's own colour
    float alpha = 1;
    bool outlined = true; // whether the text's outline goes round it
};

} // namespace pimlet
