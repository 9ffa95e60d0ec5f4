// One picture holding the distance fields of the glyphs drawn so far, and one holding the colour glyphs (emoji). A
// distance field stays sharp at any size and gives outlines and bolder strokes for nothing; a colour glyph is scaled
// from the font's large picture once, to the size at which text is mostly drawn.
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
    static constexpr int COLOUR_SIZE = 1024;
    static constexpr int COLOUR_PIXELS_PER_EM = 64;
    static constexpr int SMALLEST_COLOUR_PIXELS_PER_EM = 16;

    struct Entry {
        Rect box; // in ems from the pen, the spread included; empty for a blank glyph
        Rect uv;  // in the colour picture for a colour glyph
    };

    // Adds the glyph if it is new. When there is no room, it stays blank until the next `BeginFrame` starts afresh:
    // the whole atlas when the distance fields are full; only the colour picture when it is, drawing emoji at half the
    // size each time, down to the smallest, so that a screen of emoji never takes the letters with it. Once few emoji
    // are drawn in a frame, they come back at twice the size, up to the full one.
    Entry Find(const Glyph& glyph);
    void BeginFrame();

    const TexturePtr& GetTexture() const { return m_texture; }
    const TexturePtr& GetColourTexture() const { return m_colour; }

private:
    struct Shelf {
        int y, height, used;
    };

    Entry Add(const Glyph& glyph);
    Entry AddColour(const GlyphBitmap& bitmap);
    static std::optional<IVec2> Allocate(IVec2 size, int side, std::vector<Shelf>& shelves);

    TexturePtr m_texture = std::make_shared<Texture>(SIZE, SIZE, TextureOptions{TextureFormat::Red});
    TexturePtr m_colour = std::make_shared<Texture>(COLOUR_SIZE, COLOUR_SIZE);
    std::vector<std::optional<Entry>> m_entries; // by glyph id
    std::vector<uint32_t> m_colourIds; // the entries that the colour picture holds, or that it had no room for
    std::vector<Shelf> m_shelves, m_colourShelves;
    int m_colourPixelsPerEm = COLOUR_PIXELS_PER_EM;
    int m_colourDrawn = 0; // colour glyphs asked for since the frame began
    bool m_full = false, m_colourFull = false;
};

} // namespace pimlet
