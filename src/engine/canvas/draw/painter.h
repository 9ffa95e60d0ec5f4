// Turns boxes, pictures and glyphs into the triangles of a draw list, for content/shaders/canvas.glsl.
#pragma once

#include <array>
#include <span>

#include "engine/canvas/placement.h"
#include "engine/canvas/text/glyph_atlas.h"
#include "engine/canvas/text/text_mark.h"
#include "engine/render/flat_drawing.h"

namespace pimlet {

struct BoxPaint {
    Color color;
    std::optional<Color> bottomColor;
    float radius = 0;
    float border = 0;
    Color borderColor = Color::Clear();
    float blur = 0;
    float sweep = 1; // the share of a full turn that shows, clockwise from the top
    TexturePtr picture;
    Rect uv;
    std::optional<Rect> pictureRect; // where `uv` lies, if not on the whole box
    std::optional<Rect> part;        // only this much of the box is drawn
};

struct TextPaint {
    Color color;
    float growth = 0;        // in ems on every side
    bool silhouette = false; // every mark takes `color`, as in a shadow or an outline
};

class Painter {
public:
    // How the next things are drawn. The clip is in the list's space.
    struct Pen {
        Placement placement;
        Rect clip;
        float alpha = 1;
    };

    // Empties the list. With `inPixels`, the list's units are the screen's pixels.
    Painter(FlatDrawList& list, GlyphAtlas& atlas, bool inPixels);

    void SetPen(const Pen& pen) { m_pen = pen; }
    void Box(const Rect& box, const BoxPaint& paint);
    void Marks(std::span<const TextMark> marks, Vec2 origin, float scale, const TextPaint& paint);

private:
    using Quad = std::array<FlatVertex, 4>;

    void DrawGlyph(const Glyph& glyph, Vec2 pen, float em, Color color, float growth);
    bool IsSnapping() const;
    bool IsClippedAway(const Rect& rect) const;
    void Add(Quad quad, const TexturePtr& picture);

    FlatDrawList& m_list;
    GlyphAtlas& m_atlas;
    bool m_inPixels;
    Pen m_pen;
};

} // namespace pimlet
