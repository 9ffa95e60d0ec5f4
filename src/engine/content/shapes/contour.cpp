/*
 * Turns authored points into a contour and cuts outlines into triangles. TraceContour removes
 * repeats, sets the direction, optionally smooths, and then gives each corner either an arc or a
 * single point. The order matters: normals are found from the direction of travel, and
 * neighbouring points must differ for a leg to have a direction. In the points, x and y are the
 * place and z is the radius that rounds the corner.
 */
#include "engine/content/shapes/contour.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pimlet {
namespace {

constexpr float SAME_POINT = 1e-5f;
constexpr float SOFT_CORNER_COSINE = 0.82f; // bends of up to 35 degrees are shaded as curves

// Positive when `b` is turned anticlockwise from `a`.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The right-hand side of the way travelled. Going along +x gives (0, -1), which is outside for the
// bottom edge of an anticlockwise outline. The two points must differ.
Vec2 Outward(Vec2 from, Vec2 to) {
    const Vec2 along = glm::normalize(to - from);
    return {along.y, -along.x};
}

// Sums twice the signed area. The edge from the last point back to the first counts even for an
// open line, so that an open profile has a direction too; an area of zero leaves the points as
// they are.
bool RunsClockwise(const std::vector<Vec3>& points) {
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i) area += Cross(Vec2(points[i]), Vec2(points[(i + 1) % points.size()]));
    return area < 0;
}

bool Coincide(Vec2 a, Vec2 b) {
    return glm::distance(a, b) < SAME_POINT;
}

// Compares x and y only; the first point of a run stays, with its own radius.
void DropRepeatedPoints(std::vector<Vec3>& points, bool closed) {
    const auto same = [](Vec3 a, Vec3 b) { return Coincide(Vec2(a), Vec2(b)); };
    points.erase(std::unique(points.begin(), points.end(), same), points.end());
    if (closed && points.size() > 1 && same(points.front(), points.back())) points.pop_back();
}

void AddPoint(Contour& contour, Vec2 position, Vec2 before, Vec2 after) {
    // Two arcs that share an edge can meet in its middle. Both have that edge's normal there, so
    // one point is enough.
    if (!contour.empty() && Coincide(contour.back().position, position)) return;
    contour.push_back({position, before, after});
}

// Adds the arc that rounds `corner`, or returns false when it is too slight to be seen.
bool AddRoundedCorner(Contour& contour, Vec3 previous, Vec3 corner, Vec3 next, const Fineness& fineness) {
    const Vec2 at(corner);
    const Vec2 before = Outward(Vec2(previous), at);
    const Vec2 after = Outward(at, Vec2(next));
    const float bend = std::atan2(Cross(before, after), glm::dot(before, after));
    // A nearly straight corner leaves here as well, before its slope of almost zero is divided by.
    if (corner.z <= 0 || std::abs(bend) < 0.01f) return false;

    // An edge that is rounded at both ends gives half of its length to each.
    const auto room = [&](Vec3 other) { return glm::distance(Vec2(other), at) * (other.z > 0 ? 0.5f : 1.0f); };
    // The arc begins radius * slope away from the corner. At a right angle the slope is 1, so with
    // edges of length 2 that are rounded at both ends the radius can be at most 1.
    const float slope = std::tan(std::abs(bend) / 2);
    const float widest = std::min(room(previous), room(next)) / slope;
    const float radius = std::min(corner.z, widest);
    // An arc that uses up nearly the whole edge is part of the form, so it keeps at least one
    // piece; a lesser one may be dropped at low detail.
    const bool givesForm = radius > 0.9f * widest;
    const int pieces = givesForm ? fineness.ArcPieces(radius, std::abs(bend)) : fineness.EdgePieces(radius);
    if (pieces == 0) return false;

    const float signedRadius = std::copysign(radius, bend);
    // Back along the incoming edge, then inwards, or outwards at a hollow corner. With radius
    // 0.25, a corner at (1, 0) between (0, 0) and (1, 1) has its centre at (0.75, 0.25) and its
    // arc runs from (0.75, 0) to (1, 0.25).
    const Vec2 centre = at - Vec2(-before.y, before.x) * radius * slope - before * signedRadius;
    for (int i = 0; i <= pieces; ++i) {
        const float angle = std::atan2(before.y, before.x) + bend * static_cast<float>(i) / static_cast<float>(pieces);
        const Vec2 normal(std::cos(angle), std::sin(angle));
        AddPoint(contour, centre + normal * signedRadius, normal, normal);
    }
    return true;
}

void AddCorner(Contour& contour, Vec2 previous, Vec2 at, Vec2 next, bool smooth) {
    Vec2 before = Outward(previous, at);
    Vec2 after = Outward(at, next);
    // On a smooth line, bends of up to about 107 degrees share one normal; sharper ones keep their
    // crease.
    if (glm::dot(before, after) > (smooth ? -0.3f : SOFT_CORNER_COSINE))
        before = after = glm::normalize(before + after);
    AddPoint(contour, at, before, after);
}

bool Contains(Vec2 a, Vec2 b, Vec2 c, Vec2 point) {
    return Cross(b - a, point - a) >= 0 && Cross(c - b, point - b) >= 0 && Cross(a - c, point - c) >= 0;
}

bool IsEar(const std::vector<Vec2>& outline, const std::vector<uint32_t>& left, std::array<uint32_t, 3> corner) {
    const Vec2 a = outline[corner[0]], b = outline[corner[1]], c = outline[corner[2]];
    if (Cross(b - a, c - b) <= 0) return false;
    return std::none_of(left.begin(), left.end(), [&](uint32_t index) {
        const Vec2& point = outline[index];
        // Compares places, not indices, so a place that occurs twice in the outline does not block
        // its own ear.
        return point != a && point != b && point != c && Contains(a, b, c, point);
    });
}

} // namespace

Vec2 ContourPoint::Inset(float distance) const {
    // Dividing by the spread moves both edges by the full distance: normals (0, -1) and (1, 0)
    // with distance 0.1 shift the point by (-0.1, 0.1). The floor of 0.2 keeps a spike from
    // shooting far off.
    const float spread = std::max(1 + glm::dot(normalBefore, normalAfter), 0.2f);
    return position - (normalBefore + normalAfter) * (distance / spread);
}

Contour TraceContour(std::vector<Vec3> points, bool closed, bool smooth, const Fineness& fineness) {
    DropRepeatedPoints(points, closed);
    if (points.size() < 2) return {};
    if (RunsClockwise(points)) std::reverse(points.begin(), points.end());
    if (smooth) {
        for (Vec3& point : points) point.z = 0;
        points = SmoothLine(points, closed, fineness);
    }

    Contour contour;
    const size_t count = points.size();
    for (size_t i = 0; i < count; ++i) {
        const Vec3 previous = points[(i + count - 1) % count], at = points[i], next = points[(i + 1) % count];
        if (!closed && (i == 0 || i + 1 == count)) {
            const Vec2 normal = i == 0 ? Outward(Vec2(at), Vec2(next)) : Outward(Vec2(previous), Vec2(at));
            AddPoint(contour, Vec2(at), normal, normal);
        } else if (!AddRoundedCorner(contour, previous, at, next, fineness)) {
            AddCorner(contour, Vec2(previous), Vec2(at), Vec2(next), smooth);
        }
    }
    // The last arc may end where the first one began.
    if (closed && Coincide(contour.front().position, contour.back().position)) contour.pop_back();
    return contour;
}

std::vector<Vec3> SmoothLine(const std::vector<Vec3>& points, bool closed, const Fineness& fineness) {
    const int count = static_cast<int>(points.size());
    if (count < 3) return points;
    const auto point = [&](int i) { return points[closed ? (i + count) % count : std::clamp(i, 0, count - 1)]; };
    // Tangents are as long as the span that they shape, so a short span next to a long one does not loop.
    const auto heading = [&](int i) {
        // At an open end the clamped index repeats the end point, so the heading there follows the
        // end span.
        const Vec3 across = point(i + 1) - point(i - 1);
        return across / std::max(glm::length(across), SAME_POINT);
    };

    std::vector<Vec3> line;
    for (int i = 0; i < (closed ? count : count - 1); ++i) {
        const Vec3 from = point(i), to = point(i + 1);
        const float length = glm::distance(from, to);
        const Vec3 pullFrom = from + heading(i) * length / 3.0f;
        const Vec3 pullTo = to - heading(i + 1) * length / 3.0f;
        const int pieces = fineness.SpanPieces(length);
        // Stops short of t = 1, because the next span begins with that point. At t = 0 the result
        // is exactly `from`, which the lathe relies on to find its ends.
        for (int piece = 0; piece < pieces; ++piece) {
            const float t = static_cast<float>(piece) / static_cast<float>(pieces), u = 1 - t;
            line.push_back(u * u * u * from + 3 * u * u * t * pullFrom + 3 * u * t * t * pullTo + t * t * t * to);
        }
    }
    if (!closed) line.push_back(points.back());
    return line;
}

// Clips one ear after another, so n points give n - 2 triangles. The indices refer to `outline`.
std::vector<std::array<uint32_t, 3>> Triangulate(const std::vector<Vec2>& outline) {
    std::vector<std::array<uint32_t, 3>> triangles;
    std::vector<uint32_t> left(outline.size());
    std::iota(left.begin(), left.end(), 0);
    size_t at = 0;
    size_t misses = 0;
    while (left.size() >= 3) {
        const size_t count = left.size();
        at %= count;
        const std::array corner{left[(at + count - 1) % count], left[at], left[(at + 1) % count]};
        // An outline that crosses itself runs out of ears; cutting on regardless still ends.
        if (IsEar(outline, left, corner) || misses >= count) {
            triangles.push_back(corner);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
            misses = 0;
        } else {
            ++misses;
        }
        // Also steps on after a cut, which spreads the cuts round the outline instead of fanning
        // them from one point.
        ++at;
    }
    return triangles;
}

} // namespace pimlet
