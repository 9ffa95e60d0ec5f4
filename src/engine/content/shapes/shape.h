// One geometric form with its measurements, and how it becomes triangles. docs/shapes.md describes each kind.
#pragma once

#include <vector>

#include "engine/content/shapes/mesh_data.h"

namespace pimlet {

// How closely a mesh follows curves. A level suits things from about 0, 15 and 45 m away at Medium quality.
enum class Detail { Near, Mid, Far };
inline constexpr int DETAIL_LEVELS = 3;

enum class ShapeKind {
    Box,       // fills `size`
    Sphere,    // the ellipsoid that fills `size`
    Lathe,     // `points` (radius, y) turned about the y axis; also capsules, cylinders, cones, domes and rings
    Extrusion, // the outline `points` (x, y), `size.z` deep; also wedges, gables, roofs, stairs, arches and stars
    Tube,      // `radii` along the line through `points`
    Sheet,     // the outline `points` (x, z) on the ground, seen from above only; also planes, discs and quads
    Ribbon,    // a strip `size.x` wide along the line through `points`, seen from above only
};

struct Shape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 size{1, 1, 1};
    std::vector<Vec3> points; // in a profile or an outline, z is the radius that rounds the corner
    std::vector<float> radii; // spread evenly along a tube
    Vec2 taper{1, 1};         // the top's width and depth, as shares of the bottom's
    float round = 0;          // the radius of a box's or an extrusion's edges
    float border = 0;         // leaves only a rim this wide of an extrusion or a sheet
    float arc = 360;          // how far round a lathe goes, in degrees centred on -z
    float lumpy = 0;          // how far the surface wanders, as a share of the size
    float fine = 1;           // multiplies the number of sides that suits the detail
    int sides = 0;            // a fixed number of sides in place of the one that suits the detail
    bool smooth = false;      // a curve runs through the points
    bool closed = false;      // the last point joins the first
    bool faceted = false;     // each triangle is shaded flat
    bool convex = false;      // known to have no hollows, so its hull can stand for it
};

// `scale` is how much the shape will be enlarged, which decides how finely its curves are cut.
MeshData BuildShapeMesh(const Shape& shape, Detail detail, float scale = 1);

// The plain form to collide with: edges are not rounded, and surfaces not lumpy.
MeshData BuildShapeSolid(const Shape& shape, float scale = 1);

} // namespace pimlet
