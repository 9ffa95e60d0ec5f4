// What a player can read on the screen at this moment.
#pragma once

#include <string>
#include <vector>

#include "engine/base/bounds.h"

namespace pimlet {

struct ScreenText {
    std::string text; // without tags
    Rect rect;        // round the visible letters, in pixels from the bottom left
    bool inWorld = false;
    bool overflows = false; // it spills out of its widget, was cut short, or the screen's edge cuts it
};

// Back to front. A text in the world counts when it is in front of the main camera, even behind a wall.
std::vector<ScreenText> TextsOnScreen();

} // namespace pimlet
