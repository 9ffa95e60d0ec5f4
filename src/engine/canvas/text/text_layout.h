// Sets a text into lines. It measures without drawing, and places every glyph for the canvas to draw.
#pragma once

#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/bounds.h"
#include "engine/canvas/text/inline_sprite.h"
#include "engine/canvas/text/rich_text.h"

namespace pimlet {

// A text fitted into a box. Positions count from the box's bottom-left corner.
struct ArrangedText {
    // A place where a caret can stand.
    struct Stop {
        size_t offset; // in bytes of the source
        float x;
        // On a line that runs both ways: the room that the character after the stop takes, with the gap before it.
        float left = 0, right = 0;
    };
    struct Line {
        float top, bottom;
        std::vector<Stop> stops;   // never empty
        bool runsBothWays = false; // holds text that runs right to left, so the stops may go either way
    };

    std::vector<TextMark> marks;
    std::vector<Line> lines;
    Rect bounds{};
    float size = 0;         // the font size that was used
    bool overflows = false; // it spills out of the box, or was cut short
};

class TextLayout {
public:
    static constexpr float UNLIMITED = std::numeric_limits<float>::infinity();
    static constexpr float ASCENT = 1.0f, DESCENT = 0.28f; // in ems; capitals are centred between the two

    TextLayout(std::string_view text, const TextStyle& style);

    // The room that the text takes at its full size, when lines may be `width` long.
    Vec2 Measure(float width = UNLIMITED) const;
    ArrangedText Arrange(Vec2 box) const;

    std::string Plain() const { return m_text.Plain(); }

private:
    // A glyph that shaping set, for the character that starts its cluster. In multiples of the text's size.
    struct PlacedGlyph {
        Glyph glyph;
        Vec2 offset{0};
        float advance = 0;
    };
    struct Shaped {
        uint32_t firstGlyph = 0, glyphCount = 0; // in `m_glyphs`
        float advance = 0;                       // this and the next in multiples of the text's size
        float inset = 0;                         // centres it in a fixed-width cell
        uint8_t level = 0;                       // odd where it runs right to left
        bool breakBefore = false;
        bool clusterStart = true; // a caret may stand before it
        bool hidden = false;      // the glyphs of the character that starts its cluster stand for it too
    };
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0, ascent = 0, descent = 0;
        bool wrapped = false; // it continues the line above
        bool ellipsis = false;
    };
    struct Block {
        std::vector<Line> lines;
        float size = 0, width = 0;
        Vec2 extent{0};
        bool splitsWord = false, cut = false;
    };

    void Shape();
    void ShapeRun(size_t begin, size_t end, uint8_t face, std::span<const char32_t> codes);
    const TextLook& LookAt(size_t index) const;
    float PenBefore(size_t index, float pen, const Line& line, const Block& block) const;
    Line TakeLine(size_t begin, bool wrapped, Block& block) const;
    void KeepTheLastLineCompany(Line& line, const Block& block) const;
    void MeasureLine(Line& line, const Block& block) const;
    void MeasureBlock(Block& block) const;
    Block Break(float size, float width) const;
    Block BreakToFit(Vec2 box) const;
    void Cut(Block& block, float height) const;
    void EndWithEllipsis(Line& line, const Block& block) const;
    void PlaceLine(const Line& line, const Block& block, float baseline, ArrangedText& result) const;
    float PlaceInVisualOrder(const Line& line, const Block& block, float left, float baseline,
                             std::vector<ArrangedText::Stop>& stops, std::vector<TextMark>& marks) const;
    std::vector<size_t> LeftToRight(const Line& line) const;
    bool StartsRightToLeft(const Line& line) const;
    void PlaceCharacter(size_t index, Vec2 pen, float size, std::vector<TextMark>& marks) const;

    TextStyle m_style;
    RichText m_text;
    size_t m_sourceLength;
    std::vector<Shaped> m_shaped;
    std::vector<PlacedGlyph> m_glyphs;
    std::vector<InlineSprite> m_sprites;
    bool m_hasRightToLeft = false;
};

} // namespace pimlet
