// One picture holding the distance fields of the glyphs drawn so far. A distance field stays sharp at any size and
// gives outlines and bolder strokes for nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/bounds.h"
#include "engine/canvas/text/font_library.h"
#include "engine/render/texture.h"

namespace pimlet {

class GlyphAtlas {
public:
    static constexpr int SIZE = 2048;
    static constexpr int PIXELS_PER_EM = 48;
    static constexpr int SPREAD = 7; // pixels from the outline (128) to the field's ends (0 outside, 255 inside)

    struct Entry {
        Rect box; // in ems from the pen, the spread included; empty for a blank glyph
        Rect uv;
    };

    // Adds the glyph if it is new. When there is no room, it stays blank until the next `BeginFrame` starts afresh.
    Entry Find(const Glyph& glyph);
    void BeginFrame();

    const TexturePtr& GetTexture() const { return m_texture; }

private:
    Entry Add(const Glyph& glyph);
    std::optional<IVec2> Allocate(IVec2 size);

    struct Shelf {
        int y, height, used;
    };

    TexturePtr m_texture = std::make_shared<Texture>(SIZE, SIZE, TextureOptions{TextureFormat::Red});
    std::vector<std::optional<Entry>> m_entries; // by glyph id
    std::vector<Shelf> m_shelves;
    bool m_full = false;
};

} // namespace pimlet
