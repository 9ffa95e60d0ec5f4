// The installed fonts: finds the face that has a character, measures it and draws its outline into pixels.
// Font files open on first use, so a process that measures no text loads none.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
    float advance = 0;
};

// Coverage from 0 to 255, top row first. `left` and `top` place it against the pen, in pixels.
struct GlyphBitmap {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<uint8_t> coverage;
};

class FontLibrary {
public:
    static FontLibrary& Get();
    ~FontLibrary();

    // A character that no face has comes back as an empty box.
    Glyph Find(Typeface typeface, char32_t code);
    float Kerning(const Glyph& left, const Glyph& right) const;
    GlyphBitmap Rasterise(const Glyph& glyph, int pixelsPerEm);

    // The character of a Material icon, such as "settings", in the font `Icons`.
    std::optional<char32_t> FindIcon(std::string_view name);

private:
    FontLibrary();

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace pimlet
