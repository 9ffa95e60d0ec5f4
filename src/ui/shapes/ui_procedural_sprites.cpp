/*
 * Draws white shapes pixel by pixel, with the shape held in the alpha alone, and keeps them in
 * process-wide storage. Each getter draws only if its slot is still empty, and later calls return
 * the stored sprite. Rounded rectangles have one slot for each pair of radius and stroke.
 */
#include "ui/shapes/ui_procedural_sprites.h"

#include <fmt/core.h>

#include <functional>
#include <map>

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

constexpr int CIRCLE_SIZE = 64;
constexpr int SHINE_BAND_WIDTH = 64;

ProcessWide<Sprite> s_circle;
ProcessWide<Sprite> s_shineBand;
ProcessWide<std::map<std::pair<float, float>, Sprite>> s_roundedRects;

// `coverage` is asked at the centre of each pixel.
TexturePtr Draw(std::string name, IVec2 size, const std::function<float(Vec2)>& coverage) {
    auto texture = std::make_shared<Texture>(size.x, size.y);
    texture->SetName(std::move(name));
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            texture->SetPixel(x, y, glm::u8vec4(255, 255, 255, Clamp01(coverage(Vec2(x, y) + 0.5f)) * 255));
        }
    }
    return texture;
}

Sprite CreateCircle(int size) {
    const float radius = static_cast<float>(size) / 2;
    // The distance inwards from the edge, in pixels, serves as the coverage, which Draw clamps to
    // give an edge one pixel soft. With a radius of 32, a point 31.6 from the centre gets 0.4.
    return {Draw("ProceduralCircle", IVec2(size), [&](Vec2 point) { return radius - glm::length(point - radius); })};
}

Sprite CreateShineBand(int width) {
    // The squared sine rises from 0 to 1 and falls back: a quarter of the way along it is 0.5.
    // Nothing varies with y, so one row of pixels is enough.
    const auto coverage = [&](Vec2 point) { return std::pow(std::sin(point.x / static_cast<float>(width) * PI), 2.f); };
    return {Draw("ProceduralShineBand", {width, 1}, coverage)};
}

Sprite CreateRoundedRect(float radius, float stroke) {
    constexpr float SCALE = UIProceduralSprites::ROUNDED_SCALE;
    // For a radius of 10, corner is 40, border 41, half 42 and straight 1.5, in a texture of 84
    // pixels. The shape ends 41.5 from the centre, which leaves half a pixel for the soft edge,
    // and the borders leave 2 pixels in the middle to stretch.
    const float corner = std::max(radius, 0.5f) * SCALE;
    const float border = std::ceil(corner) + 1;
    const float half = border + 1;
    const float straight = half - 0.5f - corner;
    const auto coverage = [&](Vec2 point) {
        const Vec2 beyond = glm::abs(point - half) - straight;
        // A signed distance to the outline: negative inside, 0 on the edge and positive outside.
        const float distance =
            std::min(std::max(beyond.x, beyond.y), 0.f) + glm::length(glm::max(beyond, 0.f)) - corner;
        // The first factor softens the outer edge, and the second cuts out the inside. A stroke of
        // 2 is 8 pixels wide here: 4 pixels inside the edge is solid, and 20 pixels inside is
        // clear.
        return Clamp01(0.5f - distance) * (stroke > 0 ? Clamp01(stroke * SCALE + distance + 0.5f) : 1);
    };
    const std::string name = fmt::format("ProceduralRoundedRect_{}_{}", radius, stroke);
    return {.texture = Draw(name, IVec2(RoundToInt(2 * half)), coverage), .border = border, .pixelsPerUnit = SCALE};
}

} // namespace

Sprite UIProceduralSprites::Circle() {
    if (!*s_circle) *s_circle = CreateCircle(CIRCLE_SIZE);
    return *s_circle;
}

Sprite UIProceduralSprites::ShineBand() {
    if (!*s_shineBand) *s_shineBand = CreateShineBand(SHINE_BAND_WIDTH);
    return *s_shineBand;
}

Sprite UIProceduralSprites::RoundedRect(float radius, float stroke) {
    // Looking up a new pair inserts an empty sprite, which the next line fills in place. The
    // floats are compared exactly, so radii of 10 and 10.01 each get a texture.
    Sprite& sprite = (*s_roundedRects)[{radius, stroke}];
    if (!sprite) sprite = CreateRoundedRect(radius, stroke);
    return sprite;
}

} // namespace pimlet
