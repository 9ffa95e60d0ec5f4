// What an image shows: a texture, perhaps with nine-slice borders, or a symbol that is drawn sharp at any size.
#pragma once

#include <string>

#include "engine/base/bounds.h"
#include "engine/render/texture.h"

namespace pimlet {

struct Sprite {
    // A Material icon ("settings") or an input glyph ("e", "ctrl", "pad_a"), as in a text's sprite tag.
    static Sprite Symbol(std::string name) { return {.symbol = std::move(name)}; }

    explicit operator bool() const { return texture || !symbol.empty(); }
    bool operator==(const Sprite&) const = default;

    TexturePtr texture;
    Rect uv{{0, 0}, {1, 1}};
    float border = 0;        // in pixels on each side; above 0, the corners keep their size when the image stretches
    float pixelsPerUnit = 1; // how many of the border's pixels make one canvas unit
    std::string symbol;
};

} // namespace pimlet
