// The flat lines that lathes and extrusions are swept from: authored points with their corners rounded, their curves
// cut into pieces, and a normal on either side of every point.
#pragma once

#include <array>
#include <vector>

#include "engine/content/shapes/fineness.h"

namespace pimlet {

struct ContourPoint {
    Vec2 position;
    Vec2 normalBefore; // the two differ at a sharp corner
    Vec2 normalAfter;

    bool IsSharp() const { return normalBefore != normalAfter; }
    // Where the point goes when the whole line moves inwards by `distance`.
    Vec2 Inset(float distance) const;
};

using Contour = std::vector<ContourPoint>;

// The points may run either way round; the result runs anticlockwise, with its normals outwards.
Contour TraceContour(std::vector<Vec3> points, bool closed, bool smooth, const Fineness& fineness);

// A curve through all of the points.
std::vector<Vec3> SmoothLine(const std::vector<Vec3>& points, bool closed, const Fineness& fineness);

// Cuts an anticlockwise outline, which may be concave, into triangles of its points.
std::vector<std::array<uint32_t, 3>> Triangulate(const std::vector<Vec2>& outline);

} // namespace pimlet
