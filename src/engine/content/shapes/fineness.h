// Decides into how many straight pieces a shape's curves are cut. The triangle budget is spent here.
#pragma once

#include "engine/content/shapes/shape.h"

namespace pimlet {

class Fineness {
public:
    Fineness(const Shape& shape, Detail detail, float scale);

    // The sides of a whole circle.
    int Sides(float radius) const;
    // The pieces of an arc that gives a shape its form; at least one.
    int ArcPieces(float radius, float radians) const;
    // The pieces of a rounded edge; none when it is too slight to be seen at this detail.
    int EdgePieces(float radius) const;
    // The pieces of a smooth curve between two of its points.
    int SpanPieces(float length) const;

private:
    int m_level;
    float m_scale;
    float m_fine;
    int m_fixedSides;
};

} // namespace pimlet
