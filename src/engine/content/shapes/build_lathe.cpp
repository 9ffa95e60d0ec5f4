/*
 * Turns a flat profile in x and y round the y axis to make lathed shapes and spheres. An open
 * profile is first brought to the axis at both ends; Revolve then lays at least one ring of
 * vertices for each profile point, joins neighbouring rings and closes the cuts of a part turn. A
 * sphere skips the tracing: it revolves its own half circle of radius 1 and scales the finished
 * mesh.
 */
#include <algorithm>
#include <cmath>

#include "engine/content/shapes/builders.h"
#include "engine/content/shapes/contour.h"

namespace pimlet::shapes {
namespace {

// A profile that stops short of the axis gets a flat lid there.
Contour TraceProfile(const Shape& shape, const Fineness& fineness) {
    std::vector<Vec3> points = shape.points;
    if (shape.closed) return TraceContour(points, true, shape.smooth, fineness);
    const bool tipFirst = points.front().x == 0;
    const bool tipLast = points.back().x == 0;
    if (shape.smooth) {
        // Curve before adding the lids, which stay flat. A neighbour mirrored across the axis makes a tip round.
        for (Vec3& point : points) point.z = 0;
        const Vec3 across(-1, 1, 1);
        const Vec3 first = points.front(), last = points.back();
        if (tipFirst) points.insert(points.begin(), points[1] * across);
        if (tipLast) points.push_back(points[points.size() - 2] * across);
        points = SmoothLine(points, false, fineness);
        // SmoothLine passes its input points through unchanged, so both ends can be found again by
        // value. What lies beyond them is the curve to the mirrored neighbours.
        points.erase(points.begin(), std::find(points.begin(), points.end(), first));
        points.erase(std::find(points.rbegin(), points.rend(), last).base(), points.end());
    }
    // The old end becomes an inner corner, so in a profile that is not smooth its z can still
    // round the rim.
    if (!tipFirst) points.insert(points.begin(), Vec3(0, points.front().y, 0));
    if (!tipLast) points.emplace_back(0, points.back().y, 0);

    // Not smooth here: the curve is already cut into pieces, and smoothing again would bend the
    // lids.
    Contour profile = TraceContour(points, false, false, fineness);
    if (!shape.smooth) return profile;
    for (ContourPoint& point : profile) {
        // A side whose normal has almost no x lies flat, as a lid does, so its crease stays.
        const bool isRim = std::abs(point.normalBefore.x) < 1e-4f || std::abs(point.normalAfter.x) < 1e-4f;
        if (point.position.x == 0) {
            point.normalBefore = point.normalAfter = Vec2(0, std::copysign(1.0f, point.normalAfter.y));
        } else if (!isRim) {
            point.normalBefore = point.normalAfter = glm::normalize(point.normalBefore + point.normalAfter);
        }
    }
    return profile;
}

// The arc is centred on -z: an arc of 180 runs from (-1, 0, 0) through (0, 0, -1) to (1, 0, 0).
Vec3 Outwards(float arc, float share) {
    const float angle = Radians(arc * (share - 0.5f));
    return {std::sin(angle), 0, -std::cos(angle)};
}

// Closes the cut that a part of a turn leaves at its start (share 0) or its end (share 1).
void AddCutFace(MeshData& mesh, const Contour& profile, float arc, float share) {
    const Vec3 out = Outwards(arc, share);
    // Points along the sweep at the end and against it at the start, so both faces look away from
    // the solid.
    const Vec3 normal = Vec3(-out.z, 0, out.x) * (share * 2 - 1);
    const uint32_t first = NextVertex(mesh);
    std::vector<Vec2> outline;
    for (const ContourPoint& point : profile) {
        outline.push_back(point.position);
        mesh.AddVertex(out * point.position.x + Vec3(0, point.position.y, 0), normal);
    }
    for (const auto [a, b, c] : Triangulate(outline)) mesh.AddTriangle(first + a, first + b, first + c);
}

MeshData Revolve(const Contour& profile, bool closed, float arc, int sides) {
    MeshData mesh;
    const auto addRing = [&](Vec2 at, Vec2 normal, float v) {
        const uint32_t first = NextVertex(mesh);
        // One vertex more than there are sides: in a full turn the last lies on the first but
        // needs u = 1.
        for (int i = 0; i <= sides; ++i) {
            const Vec3 out = Outwards(arc, Share(i, sides));
            mesh.AddVertex(out * at.x + Vec3(0, at.y, 0), out * normal.x + Vec3(0, normal.y, 0), {Share(i, sides), v});
        }
        return first;
    };

    const size_t bands = closed ? profile.size() : profile.size() - 1;
    uint32_t below = addRing(profile[0].position, profile[0].normalAfter, 0);
    for (size_t i = 1; i <= bands; ++i) {
        const ContourPoint& point = profile[i % profile.size()];
        const uint32_t ring = addRing(point.position, point.normalBefore, Share(i, bands));
        Stitch(mesh, below, ring, sides + 1, false);
        // A sharp point gets a second ring in the same place, so that the band below and the band
        // above keep their own normals.
        below = point.IsSharp() && i < bands ? addRing(point.position, point.normalAfter, Share(i, bands)) : ring;
    }
    if (arc < 360) {
        AddCutFace(mesh, profile, arc, 0);
        AddCutFace(mesh, profile, arc, 1);
    }
    return mesh;
}

} // namespace

MeshData BuildLathe(const Shape& shape, const Fineness& fineness) {
    const Contour profile = TraceProfile(shape, fineness);
    if (profile.size() < 2) return {};
    float widest = 0;
    for (const ContourPoint& point : profile) widest = std::max(widest, point.position.x);
    return Revolve(profile, shape.closed, shape.arc, fineness.ArcPieces(widest, Radians(shape.arc)));
}

MeshData BuildSphere(const Shape& shape, const Fineness& fineness) {
    const Vec3 radii = shape.size / 2.0f;
    const float radius = (radii.x + radii.y + radii.z) / 3;
    const int bands = std::max(2, fineness.Sides(radius) / 2);
    Contour profile;
    for (int i = 0; i <= bands; ++i) {
        const float angle = Radians(180 * Share(i, bands));
        // The sine of 180 degrees is not exactly 0 in floats, so the top is put on the axis by
        // hand.
        const Vec2 point(i == bands ? 0 : std::sin(angle), -std::cos(angle));
        profile.push_back({point, point, point});
    }
    MeshData mesh = Revolve(profile, false, shape.arc, fineness.ArcPieces(radius, Radians(shape.arc)));
    mesh.ApplyMatrix(Compose({}, {}, radii));
    return mesh;
}

} // namespace pimlet::shapes
