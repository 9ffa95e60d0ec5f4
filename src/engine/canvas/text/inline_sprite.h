// The pictures that `<sprite name=...>` puts into a line of text: key caps ("e", "ctrl", "arrows"), the mouse
// ("mouse_left"), gamepad controls ("pad_a", "pad_lb") and any Material icon. They are made of boxes and glyphs, so
// they are as sharp as the text round them.
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/bounds.h"
#include "engine/canvas/text/text_mark.h"

namespace pimlet {

struct InlineSprite {
    // Whether there is a picture of this key, mouse button or gamepad control. Names are in lower case.
    static bool IsInputGlyph(std::string_view name);
    static bool Exists(std::string_view name);
    static InlineSprite Make(std::string_view name);

    std::vector<TextMark> marks; // in ems from the pen
    float advance = 0;
    Rect bounds;
};

} // namespace pimlet
