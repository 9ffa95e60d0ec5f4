// White shapes that are drawn into textures at their first use, for an image's colour to tint.
#pragma once

#include "engine/canvas/sprite.h"

namespace pimlet {

class UIProceduralSprites {
public:
    static constexpr int ROUNDED_SCALE = 4;

    static Sprite Circle();
    // Clear at both ends and solid in the middle.
    static Sprite ShineBand();
    // Stretches to any size. With a stroke it is only an outline that wide.
    static Sprite RoundedRect(float radius, float stroke = 0);
};

} // namespace pimlet
