/*
 * Packs boxes and glyphs into quads of one vertex format and leaves rounding, borders, blur and
 * sweep to the shader, through the params. Add puts each quad through the pen's placement, stores
 * the clip in its vertices and joins it to the last batch where the pictures allow. The pen is
 * read at the time of each call, so it must be set before the things it applies to.
 */
#include "engine/canvas/draw/painter.h"

namespace pimlet {
namespace {

constexpr Vec2 CORNERS[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// Turns ems into shares of the distance field's range, where 2 * SPREAD atlas pixels make 1.
constexpr float FIELD_PER_EM = GlyphAtlas::PIXELS_PER_EM / (2.0f * GlyphAtlas::SPREAD);
constexpr float MAX_GROWTH = 0.42f; // of the field's 0.5, leaving the rest for smoothing
constexpr float THICKEN_EMS = 0.013f, SLANT = 0.2f;
constexpr float WORLD_FRINGE_SHARE = 0.05f;
constexpr Vec2 NO_PICTURE{-2, -2};
// Box never writes a radius below 0 to this slot, so -1 cannot be mistaken for a box.
constexpr Vec4 IS_GLYPH{-1, 0, 0, 0};

glm::u8vec4 Bytes(Color color, float alpha = 1) {
    // Clamped first, since a float outside a byte's range has no defined conversion. The added 0.5
    // rounds: 0.5 becomes 127.5 and then 128.
    return glm::u8vec4(glm::clamp(Vec4(color.r, color.g, color.b, color.a * alpha), 0.0f, 1.0f) * 255.0f + 0.5f);
}

Vec2 PointIn(const Rect& rect, Vec2 share) {
    return rect.min + rect.Size() * share;
}

} // namespace

Painter::Painter(FlatDrawList& list, GlyphAtlas& atlas, bool inPixels)
    : m_list(list), m_atlas(atlas), m_inPixels(inPixels) {
    list.vertices.clear();
    list.indices.clear();
    list.batches.clear();
}

void Painter::Box(const Rect& box, const BoxPaint& paint) {
    // Turning away empty boxes also keeps the divisions by the box's size from meeting zero.
    if (box.IsEmpty() || (paint.color.a <= 0 && !paint.bottomColor && paint.border <= 0)) return;
    const Vec2 half = box.Size() * 0.5f;
    const float shortHalf = std::min(half.x, half.y);
    // Room outside the edge for it to fade in.
    const float fringe = paint.blur + (m_inPixels ? 1 / std::max(glm::length(m_pen.placement.right), 0.01f)
                                                  : shortHalf * WORLD_FRINGE_SHARE);
    // On the screen the fringe is one pixel in the pen's units, so 0.5 at a scale of 2. A given
    // part replaces the grown area and gets no fringe.
    const Rect area = paint.part.value_or(Rect{box.min - fringe, box.max + fringe});
    if (area.IsEmpty() || IsClippedAway(area)) return;

    const Rect pictureRect = paint.pictureRect.value_or(box);
    Quad quad;
    for (size_t i = 0; i < quad.size(); ++i) {
        // In the fringe the shares run past 0 and 1. A y share of 0 is the bottom edge and takes
        // bottomColor.
        const Vec2 point = PointIn(area, CORNERS[i]), share = (point - box.min) / box.Size();
        quad[i] = {.position = point,
                   .uv = paint.picture ? PointIn(paint.uv, (point - pictureRect.min) / pictureRect.Size()) : NO_PICTURE,
                   .color = Bytes(Lerp(paint.bottomColor.value_or(paint.color), paint.color, share.y), m_pen.alpha),
                   .color2 = Bytes(paint.borderColor, m_pen.alpha),
                   .params = {point - box.Center(), half},
                   .params2 = {std::clamp(paint.radius, 0.0f, shortHalf), paint.border, paint.blur, paint.sweep}};
    }
    Add(quad, paint.picture);
}

void Painter::Marks(std::span<const TextMark> marks, Vec2 origin, float scale, const TextPaint& paint) {
    for (const TextMark& mark : marks) {
        if (paint.silhouette && !mark.outlined) continue;
        // A mark's own colour still fades with the text: alpha 0.8 under a paint alpha of 0.5
        // gives 0.4.
        Color color =
            mark.color && !paint.silhouette ? mark.color->WithAlpha(mark.color->a * paint.color.a) : paint.color;
        color.a *= mark.alpha;
        const Vec2 position = origin + mark.position * scale;
        // A glyph reads size.x as its em; a mark without one is a plain box of the full size.
        if (mark.glyph) {
            DrawGlyph(*mark.glyph, position, mark.size.x * scale, color, paint.growth);
        } else {
            Box({position, position + mark.size * scale}, {.color = color, .radius = mark.radius * scale});
        }
    }
}

// The early test uses a generous area, from one em before the pen to two after it, because the
// glyph's real box is known only once the atlas has been asked.
void Painter::DrawGlyph(const Glyph& glyph, Vec2 pen, float em, Color color, float growth) {
    // Tested before the atlas is asked, so that text scrolled out of view takes no room there.
    if (color.a <= 0 || IsClippedAway({pen - em, pen + 2 * em})) return;
    const GlyphAtlas::Entry entry = m_atlas.Find(glyph);
    if (entry.box.IsEmpty()) return;
    // Colour glyphs are drawn as pictures, so the snapping, thickening and slant below do not
    // apply to them.
    if (glyph.colour) {
        const Rect box{pen + entry.box.min * em, pen + entry.box.max * em};
        Box(box, {.color = color, .picture = m_atlas.GetColourTexture(), .uv = entry.uv});
        return;
    }
    if (IsSnapping()) {
        // A baseline on a pixel's edge keeps the feet and bars of small letters sharp.
        const float baseline = m_pen.placement.Apply(pen).y;
        // The shift is in pixels and the pen is not, hence the division: a baseline at 10.3 with a
        // scale of 2 moves the pen by -0.15.
        pen.y += (std::round(baseline) - baseline) / m_pen.placement.up.y;
    }

    const float weight = std::min((growth + (glyph.thicken ? THICKEN_EMS : 0)) * FIELD_PER_EM, MAX_GROWTH);
    Quad quad;
    for (size_t i = 0; i < quad.size(); ++i) {
        const Vec2 point = PointIn(entry.box, CORNERS[i]);
        // Slanting shifts each corner by its height over the baseline while the texture
        // coordinates stay, which shears the glyph: 0.5 em up moves 0.1 em right.
        quad[i] = {.position = pen + Vec2(point.x + (glyph.slant ? point.y * SLANT : 0), point.y) * em,
                   .uv = PointIn(entry.uv, CORNERS[i]),
                   .color = Bytes(color, m_pen.alpha),
                   .params = {point * FIELD_PER_EM, weight, 0},
                   .params2 = IS_GLYPH};
    }
    Add(quad, nullptr);
}

bool Painter::IsSnapping() const {
    // Only upright, unturned text has baselines along pixel rows. The test on up.y also keeps the
    // division in DrawGlyph away from zero.
    return m_inPixels && m_pen.placement.right.y == 0 && m_pen.placement.up.y > 0;
}

bool Painter::IsClippedAway(const Rect& rect) const {
    return m_pen.placement.Apply(rect).Intersection(m_pen.clip).IsEmpty();
}

void Painter::Add(Quad quad, const TexturePtr& picture) {
    // Quads without a picture fit any batch, and a picture fits one that has none yet or the same
    // one. Text, picture A and more text share a batch; picture B then starts another. Only the
    // last batch is tried, which preserves the drawing order.
    const bool fitsBatch = !m_list.batches.empty() &&
                           (!picture || !m_list.batches.back().texture2 || m_list.batches.back().texture2 == picture);
    if (!fitsBatch) {
        m_list.batches.push_back(
            {"canvas", m_atlas.GetTexture(), nullptr, static_cast<uint32_t>(m_list.indices.size())});
    }
    FlatBatch& batch = m_list.batches.back();
    if (picture) batch.texture2 = picture;
    batch.indexCount += 6;

    const auto first = static_cast<uint32_t>(m_list.vertices.size());
    for (uint32_t corner : {0, 1, 2, 0, 2, 3}) m_list.indices.push_back(first + corner);
    for (FlatVertex& vertex : quad) {
        vertex.position = m_pen.placement.Apply(vertex.position);
        vertex.clip = {m_pen.clip.min, m_pen.clip.max};
        m_list.vertices.push_back(vertex);
    }
}

} // namespace pimlet
