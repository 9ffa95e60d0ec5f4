/*
 * Turns a MailIcon into a white sprite by measuring how far each pixel lies from a few line
 * segments. SpriteOf looks the icon up in a shared map and, on a miss, hands the polylines from
 * DrawingOf to StrokeSprite, whose texture is painted through Coverage. Drawings are kept in
 * pixels with y up; those written on the 24-unit grid pass through OnGrid first.
 */
#include "mail/ui/kit/mail_icons.h"

#include <map>

#include "engine/base/enum_names.h"
#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

constexpr int PIXELS = 64;
constexpr float GRID = 24;

using Polyline = std::vector<Vec2>;

// In pixels from the bottom left.
struct Drawing {
    float stroke;
    std::vector<Polyline> lines;
};

ProcessWide<std::map<MailIcon, Sprite>> s_sprites;

// From the coarse grid that icons are designed on, whose y points down.
Drawing OnGrid(float stroke, std::vector<Polyline> lines) {
    for (Polyline& line : lines) {
        // Flips y before scaling by 64 / 24: the grid point (12, 5) becomes (12, 19) and then
        // about (32, 50.7).
        for (Vec2& point : line) point = Vec2(point.x, GRID - point.y) * (PIXELS / GRID);
    }
    return {stroke, std::move(lines)};
}

// Angles are in radians. Both ends are included, so `chords` pieces give one point more, and a
// full turn closes on its first point. `chords` must be above 0, since it is a divisor.
Polyline Arc(Vec2 center, float radius, float from, float to, int chords) {
    Polyline arc;
    for (int i = 0; i <= chords; ++i) {
        const float angle = Lerp(from, to, static_cast<float>(i) / static_cast<float>(chords));
        arc.push_back(center + radius * Vec2(std::cos(angle), std::sin(angle)));
    }
    return arc;
}

Drawing DrawingOf(MailIcon icon) {
    switch (icon) {
        case MailIcon::Envelope:
            return {4.5f, {{{7, 14}, {57, 14}, {57, 50}, {7, 50}, {7, 14}}, {{8, 48}, {32, 30}, {56, 48}}}};
        case MailIcon::Cross: return {5, {{{18, 18}, {46, 46}}, {{46, 18}, {18, 46}}}};
        case MailIcon::ChevronLeft: return {5.5f, {{{40, 52}, {22, 32}, {40, 12}}}};
        case MailIcon::Search: return {5, {Arc({27, 37}, 15, 0, 2 * PI, 24), {{38, 26}, {52, 12}}}};
        case MailIcon::Plus: return OnGrid(5.5f, {{{12, 5}, {12, 19}}, {{5, 12}, {19, 12}}});
        case MailIcon::Send: return OnGrid(5, {{{4, 12}, {20, 4}, {14, 20}, {11, 13}, {4, 12}}});
        case MailIcon::Trash:
            return OnGrid(
                5, {{{4, 7}, {20, 7}}, {{9, 7}, {9, 4}, {15, 4}, {15, 7}}, {{6, 7}, {7, 20}, {17, 20}, {18, 7}}});
        case MailIcon::Tray:
            return OnGrid(5, {{{4, 13}, {8, 13}, {10, 16}, {14, 16}, {16, 13}, {20, 13}},
                              {{4, 13}, {6, 5}, {18, 5}, {20, 13}, {20, 19}, {4, 19}, {4, 13}}});
        case MailIcon::Pen:
            return OnGrid(5, {{{4, 20}, {8, 20}, {19, 9}, {15, 5}, {4, 16}, {4, 20}}, {{13, 7}, {17, 11}}});
        case MailIcon::Check: return OnGrid(6, {{{5, 12}, {10, 17}, {19, 7}}});
        case MailIcon::House: return OnGrid(5, {{{3, 11}, {12, 4}, {21, 11}}, {{5, 10}, {5, 20}, {19, 20}, {19, 10}}});
        // On the grid, -PI / 2 is the top of the arc: it runs from (15, 9), where the shaft ends,
        // to (20, 14), where the last line takes over.
        case MailIcon::Reply:
            return OnGrid(
                5,
                {{{9, 14}, {4, 9}, {9, 4}}, {{4, 9}, {15, 9}}, Arc({15, 14}, 5, -PI / 2, 0, 8), {{20, 14}, {20, 18}}});
    }
    // A value outside the enum gets no lines, which Coverage turns into full transparency.
    return {};
}

float DistanceToSegment(Vec2 point, Vec2 a, Vec2 b) {
    const Vec2 along = b - a;
    // The floor on the squared length keeps a segment whose ends coincide from dividing by zero;
    // it then counts as a point.
    const float share = Clamp01(glm::dot(point - a, along) / std::max(glm::dot(along, along), 0.0001f));
    return glm::distance(point, a + share * along);
}

float Coverage(const Drawing& drawing, Vec2 point) {
    float nearest = std::numeric_limits<float>::max();
    for (const Polyline& line : drawing.lines) {
        for (size_t i = 1; i < line.size(); ++i) {
            nearest = std::min(nearest, DistanceToSegment(point, line[i - 1], line[i]));
        }
    }
    // Fades over one pixel at the edge of the stroke: with a stroke of 5, a distance of 2 gives 1,
    // 2.5 gives 0.5, and 3 gives 0.
    return Clamp01(drawing.stroke / 2 + 0.5f - nearest);
}

Sprite StrokeSprite(std::string name, Drawing drawing) {
    // On a small screen an icon shows at a quarter of this size, where a thin line breaks up without mipmaps.
    auto texture = std::make_shared<Texture>(PIXELS, PIXELS, TextureOptions{.mipmaps = true});
    texture->SetName(std::move(name));
    // The painter owns the drawing, since it can run after this function has returned.
    texture->PaintWhenNeeded([drawing = std::move(drawing)](int x, int y) {
        return glm::u8vec4(255, 255, 255, RoundToInt(Coverage(drawing, Vec2(x, y) + 0.5f) * 255));
    });
    return {texture};
}

} // namespace

Sprite SpriteOf(MailIcon icon) {
    // A new icon gets an empty entry here, and the reference lets the next line fill it in place.
    Sprite& sprite = (*s_sprites)[icon];
    if (!sprite) sprite = StrokeSprite(std::string(EnumName(icon)), DrawingOf(icon));
    return sprite;
}

} // namespace pimlet
