/*
 * Turns layered pattern settings into the pixels of a repeating texture. For each point, ColorAt
 * goes through the layers in order: a LayerPainter works out a Stroke, whose pick chooses a colour
 * from the gradient, whose shade darkens it and whose coverage blends it over the layers before.
 * PaintLater wraps such a function in a painter that the texture runs when its pixels are needed.
 * The randomness is a hash of cell and seed, so the same recipe gives the same picture.
 */
#include "engine/render/texture_recipe.h"

#include "engine/content/fields.h"
#include "engine/render/gradient.h"

namespace pimlet {
namespace {

// What a layer makes of one point.
struct Stroke {
    float coverage = 1;
    float pick = 0; // along the layer's gradient
    float shade = 0;
};

// Wraps at the layer's size, so the pattern repeats without a seam.
float CellRandom(Vec2 cell, Vec2 count, int seed) {
    // The modulo follows the divisor's sign: with 4 cells across, cell -1 becomes 3 and cell 4
    // becomes 0. Raising the count to at least 1 avoids dividing by zero.
    const IVec2 wrapped{glm::mod(cell, glm::max(count, 1.0f))};
    uint32_t bits = wrapped.x * 0x9E3779B1u ^ wrapped.y * 0x85EBCA77u ^ (seed + 1) * 0xC2B2AE3Du;
    bits = (bits ^ bits >> 15) * 0x2C1B3C6Du;
    bits = (bits ^ bits >> 13) * 0x297A2D39u;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return (bits >> 8) / 16777216.0f;
}

// Gradient noise from about 0 to 1.
float RepeatingNoise(Vec2 uv, Vec2 count, int seed) {
    const Vec2 cell = glm::floor(uv * count), inside = uv * count - cell;
    const auto slope = [&](Vec2 corner) {
        // The second seed gives the gradient's y a value unrelated to its x. Each slope is zero at
        // its own corner and grows with the distance from it.
        const Vec2 gradient{CellRandom(cell + corner, count, seed), CellRandom(cell + corner, count, seed + 50)};
        return glm::dot(gradient * 2.0f - 1.0f, inside - corner);
    };
    return 0.5f + SmoothStep(SmoothStep(slope({0, 0}), slope({1, 0}), inside.x),
                             SmoothStep(slope({0, 1}), slope({1, 1}), inside.x), inside.y);
}

// Works in cells, stretched so that the shorter side of one is 1 long.
class LayerPainter {
public:
    // With 4 by 8 cells and a size of 256, the stretch is (2, 1), so a cell is 2 long and 1 high,
    // and a pixel is 8 / 256 = 1/32 of that unit.
    LayerPainter(const PatternLayer& layer, int size)
        : m_layer(layer),
          m_finest(std::max(layer.count.x, layer.count.y)),
          m_stretch(m_finest / layer.count),
          m_pixel(m_finest / size) {}

    Stroke At(Vec2 uv) const {
        Vec2 p = uv * m_layer.count;
        // Scales are left out because Scale moves each row by half a cell itself.
        if (m_layer.pattern != Pattern::Scales) p.x += std::floor(p.y) * m_layer.shift;
        const Vec2 cell = glm::floor(p), fromMiddle = p - cell - 0.5f;
        switch (m_layer.pattern) {
            case Pattern::Fill: return {1, uv.y};
            // Spreads the noise, which gathers around the middle: 0.5 stays 0.5, while 0.1875 and
            // below give 0 and 0.8125 and above give 1.
            case Pattern::Noise: return {1, Clamp01(RepeatingNoise(uv, m_layer.count, m_layer.seed) * 1.6f - 0.3f)};
            case Pattern::Bricks: return Brick(cell, fromMiddle * m_stretch);
            case Pattern::Scales: return Scale(p);
            case Pattern::Cobbles: return Cobble(p);
            case Pattern::Stripes: return Stripe(cell, fromMiddle);
            // Cells whose column and row add up to an even number get no coverage, so the layers
            // before show through.
            case Pattern::Checks: return {glm::mod(cell.x + cell.y, 2.0f), Pick(cell)};
            case Pattern::Diamonds:
                return {Inside(m_layer.size - std::abs(fromMiddle.x) - std::abs(fromMiddle.y)), Pick(cell)};
            case Pattern::Dots: return {Inside(m_layer.size / 2 - glm::distance(p, Middle(cell))), Pick(cell)};
        }
        return {};
    }

private:
    // Each seed has three salts to itself: seed 1 uses 3 to 5 and seed 2 uses 6 to 8, so picks and
    // jitters stay unrelated.
    float Pick(Vec2 cell, int salt = 0) const { return CellRandom(cell, m_layer.count, m_layer.seed * 3 + salt); }
    // Smooths an edge over one pixel: half a pixel outside gives 0, the edge itself 0.5 and half a
    // pixel inside 1.
    float Inside(float depth) const { return Clamp01(depth / m_pixel + 0.5f); }
    // Darkest, at -1, on the edge, and back to 0 at a depth of 0.16.
    float Bevel(float depth) const { return -SmoothStep(1, 0, depth / 0.16f); }

    Vec2 Middle(Vec2 cell) const { return cell + 0.5f + (Vec2{Pick(cell, 1), Pick(cell, 2)} - 0.5f) * m_layer.jitter; }

    Stroke Stripe(Vec2 cell, Vec2 fromMiddle) const {
        const float across = m_layer.count.x >= m_layer.count.y ? fromMiddle.x : fromMiddle.y;
        return {Inside(m_layer.size / 2 - std::abs(across)), Pick(cell)};
    }

    Stroke Brick(Vec2 cell, Vec2 fromMiddle) const {
        // The depth is the distance to the edge of a rounded rectangle, positive inside. For a 2
        // by 1 cell with a gap of 0.1 and no rounding, the middle has beyond = (-0.95, -0.45) and
        // so a depth of 0.45.
        const Vec2 beyond = glm::abs(fromMiddle) - (m_stretch - m_layer.gap) * 0.5f + m_layer.round;
        const float depth =
            m_layer.round - glm::length(glm::max(beyond, 0.0f)) - std::min(std::max(beyond.x, beyond.y), 0.0f);
        return {Inside(depth), Pick(cell), Bevel(depth)};
    }

    // Each row's round ends hang over the row below, and shade it.
    Stroke Scale(Vec2 p) const {
        const float row = std::floor(p.y);
        const auto depthIn = [&](float r) {
            const float x = glm::fract(p.x + r * 0.5f) - 0.5f;
            return 0.5f - glm::length(Vec2{x, std::min(p.y - r - 0.5f, 0.0f)});
        };
        // A point between its own row's round ends belongs to the row below, whose tile runs
        // straight up behind them. There only x counts, so the depth cannot be negative.
        const float owner = depthIn(row) > 0 ? row : row - 1;
        const float shadow = SmoothStep(1, 0, -depthIn(owner + 1) / 0.4f);
        const float seam = 1 - Inside(depthIn(owner) - m_layer.gap / 2);
        return {1, Pick({std::floor(p.x + owner * 0.5f), owner}), -std::max(shadow, seam * 0.6f)};
    }

    Stroke Cobble(Vec2 p) const {
        std::array<Vec2, 9> middles;
        Vec2 own, ownCell;
        float nearest = 100;
        for (int i = 0; i < 9; ++i) {
            // With a jitter of up to 1 a middle stays in its own cell, so the neighbours around
            // the point's cell are the ones searched.
            const Vec2 cell = glm::floor(p) + Vec2{i % 3 - 1, i / 3 - 1};
            middles[i] = Middle(cell);
            if (const float distance = glm::distance(p, middles[i]); distance < nearest) {
                std::tie(nearest, own, ownCell) = std::tuple(distance, middles[i], cell);
            }
        }
        // A soft minimum of the distances to the borders rounds the corners.
        constexpr float SHARPNESS = 14;
        float sum = 0;
        for (const Vec2& other : middles) {
            // Each term measures the way from the point to the line halfway between two middles.
            // The stone's own middle is skipped, as it has no direction to itself. Without jitter,
            // the centre of a stone is 0.5 from four borders, and the soft minimum makes that
            // about 0.4.
            if (other != own) sum += std::exp(-SHARPNESS * glm::dot((own + other) * 0.5f - p, Normalized(other - own)));
        }
        const float depth = -std::log(sum) / SHARPNESS - m_layer.gap / 2;
        return {Inside(depth), Pick(ownCell), Bevel(depth)};
    }

    const PatternLayer& m_layer;
    float m_finest;
    Vec2 m_stretch;
    float m_pixel;
};

glm::u8vec4 ToBytes(Vec4 color) {
    // The conversion cuts off the fraction, so adding 0.5 rounds to the nearest byte.
    return glm::u8vec4{glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f};
}

TexturePtr PaintLater(int size, std::function<Vec4(Vec2 uv)> colorAt) {
    auto texture = std::make_shared<Texture>(size, size, TextureOptions{.repeat = true, .mipmaps = true});
    texture->PaintWhenNeeded([size, colorAt](int x, int y) {
        // Samples at the pixel's middle: pixel 0 of 256 is at 0.5 / 256.
        return ToBytes(colorAt((Vec2{x, y} + 0.5f) / static_cast<float>(size)));
    });
    return texture;
}

} // namespace

void PatternLayer::Describe(Fields& fields) {
    fields("pattern", pattern)("count", count).Required("colors", colors)("gap", gap)("round", round);
    fields("shift", shift)("jitter", jitter)("size", size)("relief", relief)("seed", seed);
}

void TextureRecipe::Describe(Fields& fields) {
    fields("size", size).Required("layers", layers);
}

Color TextureRecipe::ColorAt(Vec2 uv) const {
    Color result;
    for (const PatternLayer& layer : layers) {
        const Stroke stroke = LayerPainter(layer, size).At(uv);
        const Color paint = Along<Color>(layer.colors, stroke.pick, {}).Brightened(1 + stroke.shade * layer.relief);
        // The paint's alpha serves as opacity: a coverage of 0.5 and an alpha of 0.5 move the
        // result a quarter of the way.
        result = Lerp(result, paint.WithAlpha(1), stroke.coverage * paint.a);
    }
    return result;
}

TexturePtr TextureRecipe::MakeTexture() const {
    // The recipe is copied, because the painter may run after the original is gone.
    return PaintLater(size, [recipe = *this](Vec2 uv) {
        const Color color = recipe.ColorAt(uv);
        return Vec4{color.r, color.g, color.b, color.a};
    });
}

TexturePtr PaintNoiseTexture() {
    return PaintLater(256, [](Vec2 uv) {
        return Vec4{RepeatingNoise(uv, {6, 6}, 1), RepeatingNoise(uv, {10, 10}, 2), RepeatingNoise(uv, {13, 13}, 3),
                    RepeatingNoise(uv, {23, 23}, 4)};
    });
}

} // namespace pimlet
