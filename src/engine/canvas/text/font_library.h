// The installed fonts: finds the face that has a character, shapes runs of text with the rules that each face carries
// (joining, marks, ligatures, emoji sequences), and draws glyphs into pixels. Font files open on first use, so a
// process that measures no text loads none.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/canvas/text/text_style.h"

namespace pimlet {

struct Typeface {
    Font font = Font::Body;
    bool bold = false;
    bool italic = false;
};

// One character of one face. Lengths are in ems.
struct Glyph {
    uint32_t id = 0; // dense, shared by all typefaces that resolve to the same outline
    uint32_t index = 0;
    uint8_t face = 0;
    bool thicken = false; // bold was asked of a face that has none
    bool slant = false;   // likewise italic
    bool colour = false;  // a picture in colour, drawn as it is rather than in the text's ink
    float advance = 0;
};

// A glyph as shaping set it. Lengths are in ems.
struct ShapedGlyph {
    Glyph glyph;
    uint32_t cluster = 0; // the index in the run of the first character that it stands for
    float advance = 0;
    float offsetX = 0, offsetY = 0;
};

// Coverage from 0 to 255, top row first, or for a colour glyph four bytes a pixel (red, green, blue, alpha, not
// premultiplied). `left` and `top` place it against the pen, in pixels of which an em holds `pixelsPerEm`.
struct GlyphBitmap {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<uint8_t> coverage;
    bool colour = false;
    float pixelsPerEm = 0;
};

class FontLibrary {
public:
    static FontLibrary& Get();
    ~FontLibrary();

    // A character that no face has comes back as an empty box.
    Glyph Find(Typeface typeface, char32_t code);
    // The face to set a cluster of characters that a reader takes as one in: an emoji sequence goes to the colour
    // face where it has its first character.
    uint8_t FaceFor(Typeface typeface, std::span<const char32_t> cluster);
    // Sets a run that one face draws, all in one direction, with `before` and `after` as context for joining.
    // Glyphs come in visual order, left to right.
    std::vector<ShapedGlyph> Shape(Typeface typeface, uint8_t face, std::span<const char32_t> text, size_t begin,
                                   size_t end, bool rightToLeft);
    // An outline at `pixelsPerEm`; a colour picture at the size that the font holds it in.
    GlyphBitmap Rasterise(const Glyph& glyph, int pixelsPerEm);

    // The character of a Material icon, such as "settings", in the font `Icons`.
    std::optional<char32_t> FindIcon(std::string_view name);

private:
    FontLibrary();

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace pimlet
