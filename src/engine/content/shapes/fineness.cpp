#include "engine/content/shapes/fineness.h"

#include <algorithm>
#include <cmath>

namespace pimlet {
namespace {

struct Level {
    float baseSides;
    float sidesPerRootMetre; // the gap between a circle and its chords stays even when sides grow as the radius's root
    float slightestEdge;
    float edgePiecesPerRootMetre;
    float spanPiecesPerRootMetre;
};

constexpr Level LEVELS[DETAIL_LEVELS] = {
    {5.0f, 10.0f, 0.015f, 4.2f, 3.5f},
    {3.5f, 6.0f, 0.07f, 2.2f, 2.0f},
    {3.0f, 3.5f, 0.3f, 1.0f, 0.9f},
};
constexpr int MOST_SIDES = 64;
constexpr int MOST_PIECES = 8;

int Pieces(float wanted) {
    return std::clamp(RoundToInt(wanted), 1, MOST_PIECES);
}

} // namespace

Fineness::Fineness(const Shape& shape, Detail detail, float scale)
    : m_level(static_cast<int>(detail)), m_scale(scale), m_fine(shape.fine), m_fixedSides(shape.sides) {}

int Fineness::Sides(float radius) const {
    if (m_fixedSides > 0) return m_fixedSides;
    const Level& level = LEVELS[m_level];
    const float wanted = m_fine * (level.baseSides + level.sidesPerRootMetre * std::sqrt(radius * m_scale));
    // An even count keeps a shape symmetrical from left to right and from front to back.
    return std::clamp(2 * RoundToInt(wanted / 2), 4, MOST_SIDES);
}

int Fineness::ArcPieces(float radius, float radians) const {
    const float share = radians / TAU;
    return std::max(1, RoundToInt(static_cast<float>(Sides(radius)) * share - 0.01f));
}

int Fineness::EdgePieces(float radius) const {
    const Level& level = LEVELS[m_level];
    if (radius * m_scale * m_fine < level.slightestEdge) return 0;
    return Pieces(m_fine * level.edgePiecesPerRootMetre * std::sqrt(radius * m_scale));
}

int Fineness::SpanPieces(float length) const {
    return Pieces(m_fine * LEVELS[m_level].spanPiecesPerRootMetre * std::sqrt(length * m_scale));
}

} // namespace pimlet
