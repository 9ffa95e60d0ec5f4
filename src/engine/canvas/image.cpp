/*
 * Paints a box, a sliced sprite or a symbol into a widget's rectangle. Paint picks one way: a
 * symbol comes before a texture, and a texture with a border is cut into nine pieces. MakePaint
 * gathers the colours, border and fill for the box and the slices, while a symbol needs only its
 * marks, a scale and a colour.
 */
#include "engine/canvas/image.h"

#include "engine/canvas/canvas_fields.h"
#include "engine/canvas/draw/painter.h"
#include "engine/canvas/text/inline_sprite.h"

namespace pimlet {
namespace {

// The smaller ratio wins, so a 200 by 100 shape in a 100 by 100 rectangle becomes 100 by 50,
// centred. Neither side of the shape may be zero.
Rect FitInside(const Rect& rect, Vec2 shape) {
    const Vec2 half = shape * std::min(rect.Width() / shape.x, rect.Height() / shape.y) * 0.5f;
    return {rect.Center() - half, rect.Center() + half};
}

// At an amount of 0.25 from the right, a rectangle from 0 to 200 keeps 150 to 200. Radial keeps it
// whole, as MakePaint passes that fill on as a sweep.
Rect FilledPart(Rect rect, Image::Fill fill, float amount) {
    const Vec2 filled = rect.Size() * Clamp01(amount);
    switch (fill) {
        case Image::Fill::FromLeft: rect.max.x = rect.min.x + filled.x; break;
        case Image::Fill::FromRight: rect.min.x = rect.max.x - filled.x; break;
        case Image::Fill::FromBottom: rect.max.y = rect.min.y + filled.y; break;
        case Image::Fill::FromTop: rect.min.y = rect.max.y - filled.y; break;
        case Image::Fill::Radial: break;
    }
    return rect;
}

} // namespace

Image& Image::Create(SceneObject& parent, std::string name, Color color, float radius) {
    Image& image = Widget::Create(parent, std::move(name)).Object().Add<Image>();
    image.color = color;
    image.radius = radius;
    return image;
}

void Image::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("sprite", sprite)("keepAspect", keepAspect).Copied(pixelsPerUnitMultiplier);
    fields("radius", radius)("border", border)("borderColor", borderColor)("bottomColor", bottomColor)("blur", blur);
    fields("fill", fill)("fillAmount", fillAmount)("blocksPointer", blocksPointer);
}

void Image::Paint(Painter& painter, const Rect& rect) {
    if (fillAmount <= 0) return;
    if (!sprite.symbol.empty()) return PaintSymbol(painter, rect);
    if (sprite.texture && sprite.border > 0) return PaintSlices(painter, rect, MakePaint(rect));

    const bool fitted = sprite.texture && keepAspect;
    // The uv size is multiplied in so that the aspect is that of the part shown, not of the whole
    // texture.
    const Rect box =
        fitted ? FitInside(rect, Vec2(sprite.texture->Width(), sprite.texture->Height()) * sprite.uv.Size()) : rect;
    if (shadow) {
        // The image's own alpha is multiplied in, so the shadow fades with it.
        painter.Box({box.min + shadow->offset, box.max + shadow->offset},
                    {.color = shadow->color.WithAlpha(shadow->color.a * color.a * tint.a),
                     .radius = radius + shadow->blur / 2,
                     .blur = shadow->blur});
    }
    painter.Box(box, MakePaint(box));
}

BoxPaint Image::MakePaint(const Rect& rect) const {
    BoxPaint paint{.color = color * tint, .radius = radius, .border = border, .blur = blur};
    if (bottomColor) paint.bottomColor = *bottomColor * tint;
    paint.borderColor = borderColor.value_or(color) * tint;
    if (border > 0 && !borderColor) paint.color.a = 0;
    paint.picture = sprite.texture;
    paint.uv = sprite.uv;
    if (fill == Fill::Radial) {
        paint.sweep = fillAmount;
    } else if (fillAmount < 1) {
        paint.part = FilledPart(rect, fill, fillAmount);
    }
    return paint;
}

void Image::PaintSymbol(Painter& painter, const Rect& rect) const {
    const InlineSprite symbol = InlineSprite::Make(sprite.symbol);
    const Rect box = FitInside(rect, symbol.bounds.Size());
    const float scale = box.Height() / symbol.bounds.Height();
    // Takes away the scaled lower corner of the bounds, so that it lands on the box's corner:
    // bounds that start at (-1, -2), at a scale of 2, move the origin by (2, 4).
    const Vec2 origin = box.min - symbol.bounds.min * scale;
    if (shadow) {
        painter.Marks(symbol.marks, origin + shadow->offset, scale,
                      {.color = shadow->color.WithAlpha(shadow->color.a * color.a * tint.a), .silhouette = true});
    }
    painter.Marks(symbol.marks, origin, scale, {.color = color * tint});
}

void Image::PaintSlices(Painter& painter, const Rect& rect, BoxPaint paint) const {
    const float wanted = sprite.border / (sprite.pixelsPerUnit * pixelsPerUnitMultiplier);
    // Half of the shorter side is the limit, or opposite corners would overlap: a border of 10
    // units in a box of 40 by 12 is drawn 6 wide.
    const Vec2 edge(std::min({wanted, rect.Width() / 2, rect.Height() / 2}));
    // The whole border is still sampled when the edge is limited, so corners shrink and are not
    // cropped.
    const Vec2 uvEdge = sprite.border / Vec2(sprite.texture->Width(), sprite.texture->Height());
    const Vec2 cuts[] = {rect.min, rect.min + edge, rect.max - edge, rect.max};
    const Vec2 uvCuts[] = {sprite.uv.min, sprite.uv.min + uvEdge, sprite.uv.max - uvEdge, sprite.uv.max};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            paint.part = {{cuts[x].x, cuts[y].y}, {cuts[x + 1].x, cuts[y + 1].y}};
            paint.pictureRect = paint.part;
            paint.uv = {{uvCuts[x].x, uvCuts[y].y}, {uvCuts[x + 1].x, uvCuts[y + 1].y}};
            painter.Box(rect, paint);
        }
    }
}

} // namespace pimlet
