/*
 * Turns the measurements in an entry into a Shape, often by working out a profile or an outline
 * that one of the few kinds can take. FindForm matches a key of the entry with a row of FORMS, and
 * ReadShape calls that row's function and then ReadOptions, which has to come second because it
 * adjusts what the function set. IsShapeKey answers from the same table. A corner's radius travels
 * as the z of its point, so circles and round tops are rectangles with large corners.
 */
#include "engine/content/shapes/shape_reader.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/content/fields.h"

namespace pimlet {
namespace {

using Points = std::vector<Vec3>;

// Each step adds two points to the outline of the stairs, so this also bounds the outline.
constexpr int MOST_STEPS = 200;

float ReadLength(const Node& node) {
    const auto length = node.As<float>();
    // Written as a negated test so that NaN fails too.
    if (!(length > 0)) node.Fail("must be more than 0");
    return length;
}

template <class Vector>
Vector ReadSize(const Node& node) {
    const auto size = node.As<Vector>();
    if (!glm::all(glm::greaterThan(size, Vector(0)))) node.Fail("every size must be more than 0");
    return size;
}

// Points of two numbers get `third` as their last.
Points ReadPoints(const Node& list, size_t fewest, float third = 0) {
    Points points;
    for (const Node& point : list.Items()) {
        // A point of three numbers keeps its own corner radius, whatever `third` is.
        points.push_back(point.Items().size() == 2 ? Vec3(point.As<Vec2>(), third) : point.As<Vec3>());
    }
    if (points.size() < fewest) list.Fail(fmt::format("needs at least {} points", fewest));
    return points;
}

float Corner(const Node& entry) {
    return entry["corner"].Or(0.0f);
}

// Starts at the lower left and goes anticlockwise, so points 2 and 3 are the top corners, which
// Arch relies on.
Points Rectangle(Vec2 size, float corner) {
    const Vec2 half = size / 2.0f;
    return {{-half.x, -half.y, corner}, {half.x, -half.y, corner}, {half.x, half.y, corner}, {-half.x, half.y, corner}};
}

AuthoredShape Lathed(Points profile, bool convex) {
    return {{.kind = ShapeKind::Lathe, .points = std::move(profile), .convex = convex}};
}

// Only the depth goes into the size, since the outline already holds the width and the height.
AuthoredShape Extruded(Points outline, float depth, bool convex, Mat4 orientation = Mat4(1)) {
    return {{.kind = ShapeKind::Extrusion, .size = {1, 1, depth}, .points = std::move(outline), .convex = convex},
            orientation};
}

AuthoredShape Flat(Points outline, Mat4 orientation = Mat4(1)) {
    return {{.kind = ShapeKind::Sheet, .points = std::move(outline)}, orientation};
}

Mat4 Turned(float pitch, float yaw) {
    return Compose({}, FromEuler(pitch, yaw, 0), Vec3(1));
}

AuthoredShape Box(const Node& value, const Node&) {
    return {{.kind = ShapeKind::Box, .size = ReadSize<Vec3>(value), .convex = true}};
}

// The entry gives radii, so {1, 2, 1} becomes a size of {2, 4, 2}.
AuthoredShape Sphere(const Node& value, const Node&) {
    return {{.kind = ShapeKind::Sphere, .size = ReadSize<Vec3>(value) * 2.0f, .convex = true}};
}

// The entry gives a radius and a height. A corner as large as the radius makes the profile a
// quarter circle, and the orientation then stretches it to the height: a radius of 2 and a height
// of 1 scale y by 0.5. The base lies at y = 0, where a cylinder or a cone has its middle.
AuthoredShape Dome(const Node& value, const Node&) {
    const auto size = ReadSize<Vec2>(value);
    AuthoredShape dome = Lathed({{size.x, 0, 0}, {size.x, size.x, size.x}, {0, size.x, 0}}, true);
    dome.orientation = Compose({}, {}, {1, size.y / size.x, 1});
    return dome;
}

AuthoredShape Capsule(const Node& value, const Node&) {
    const auto size = ReadSize<Vec2>(value);
    const float top = std::max(size.y / 2, size.x);
    return Lathed({{size.x, -top, size.x}, {size.x, top, size.x}}, true);
}

AuthoredShape Cylinder(const Node& value, const Node& entry) {
    const auto size = ReadSize<Vec2>(value);
    const float round = entry["round"].Or(0.0f), top = size.y / 2;
    AuthoredShape cylinder = Lathed({{size.x, -top, round}, {size.x, top, round}}, true);
    // The profile goes up the outer wall and back down the inner one, and closing it makes a ring.
    // A border as wide as the radius or wider gives an inner radius of 0. ReadOptions then sees
    // the border and clears `convex`.
    if (entry["border"]) {
        const float inner = std::max(size.x - ReadLength(entry["border"]), 0.0f);
        cylinder.shape.points.insert(cylinder.shape.points.end(), {{inner, top, round}, {inner, -top, round}});
        cylinder.shape.closed = true;
    }
    return cylinder;
}

AuthoredShape Cone(const Node& value, const Node& entry) {
    const auto size = ReadSize<Vec2>(value);
    const float round = entry["round"].Or(0.0f);
    if (round <= 0) return Lathed({{size.x, -size.y / 2, 0}, {0, size.y / 2, 0}}, true);
    // The tip is widened to half the rounding radius, which leaves a corner there to round.
    return Lathed({{size.x, -size.y / 2, round}, {round / 2, size.y / 2, round}}, true);
}

// A square whose corners are as large as half its side is a circle, which is then moved out from
// the axis. Radii of 2 and 0.5 give a profile from x = 1.5 to x = 2.5.
AuthoredShape Torus(const Node& value, const Node&) {
    const auto radii = ReadSize<Vec2>(value);
    AuthoredShape torus = Lathed(Rectangle(Vec2(2 * radii.y), radii.y), false);
    for (Vec3& point : torus.shape.points) point.x += radii.x;
    torus.shape.closed = true;
    return torus;
}

AuthoredShape Lathe(const Node& value, const Node&) {
    const Points profile = ReadPoints(value, 2);
    if (std::ranges::any_of(profile, [](Vec3 point) { return point.x < 0; })) value.Fail("a radius is negative");
    return Lathed(profile, false);
}

AuthoredShape Extrude(const Node& value, const Node& entry) {
    return Extruded(ReadPoints(value, 3, Corner(entry)), ReadLength(entry.Require("depth")), false);
}

AuthoredShape Slab(const Node& value, const Node& entry) {
    return {Extrude(value, entry).shape, Turned(90, 0)};
}

AuthoredShape Frame(const Node& value, const Node& entry) {
    const auto size = ReadSize<Vec3>(value);
    AuthoredShape frame = Extruded(Rectangle(Vec2(size), Corner(entry)), size.z, false);
    // The width of the rim unless the entry has a `border`, which ReadOptions puts in its place.
    frame.shape.border = 0.08f;
    return frame;
}

AuthoredShape Arch(const Node& value, const Node&) {
    const auto size = ReadSize<Vec3>(value);
    Points outline = Rectangle(Vec2(size), 0);
    // Two corners of half the width meet in the middle and make the round top.
    outline[2].z = outline[3].z = size.x / 2;
    return Extruded(outline, size.z, true);
}

AuthoredShape Archway(const Node& value, const Node& entry) {
    const auto size = ReadSize<Vec3>(value);
    const Vec2 outer = Vec2(size) / 2.0f;
    const Vec2 inner = outer - entry["border"].Or(0.4f);
    // The opening reaches the ground, so the border narrows it on both sides but lowers it only
    // from the top. A size of 2 by 3 with a border of 0.4 has an opening 1.2 wide whose top is at
    // y = 1.1; a border of 1 would leave it no width.
    if (inner.x <= 0 || inner.y <= -outer.y) value.Fail("the border leaves no opening");
    return Extruded({{outer.x, -outer.y, 0},
                     {outer.x, outer.y, 0},
                     {-outer.x, outer.y, 0},
                     {-outer.x, -outer.y, 0},
                     {-inner.x, -outer.y, 0},
                     {-inner.x, inner.y, inner.x},
                     {inner.x, inner.y, inner.x},
                     {inner.x, -outer.y, 0}},
                    size.z, false);
}

AuthoredShape Star(const Node& value, const Node& entry) {
    const auto size = ReadSize<Vec3>(value);
    // Outer and inner corners take turns, so five points need ten corners, 36 degrees apart, with
    // the first one straight up. Fewer than two points count as two.
    const int corners = 2 * std::max<int>(entry["points"].Or<uint8_t>(5), 2);
    Points outline;
    for (int i = 0; i < corners; ++i) {
        const float angle = TAU * i / corners, radius = i % 2 == 0 ? size.x : size.y;
        outline.emplace_back(radius * std::sin(angle), radius * std::cos(angle), Corner(entry));
    }
    return Extruded(outline, size.z, false);
}

// Ramps and stairs are drawn from the side, with z to the right.
AuthoredShape Wedge(const Node& value, const Node&) {
    const Vec3 half = ReadSize<Vec3>(value) / 2.0f;
    // The outline's x holds z here, so the width of the wedge becomes the depth of the extrusion,
    // and the turn puts both back in place.
    return Extruded({{-half.z, -half.y, 0}, {half.z, -half.y, 0}, {half.z, half.y, 0}}, 2 * half.x, true,
                    Turned(0, -90));
}

AuthoredShape Stairs(const Node& value, const Node& entry) {
    const auto size = ReadSize<Vec3>(value);
    // Without a count, steps are at most 0.25 high until the limit is reached: a height of 1.1
    // gives 5 steps of 0.22.
    const int steps = std::clamp(entry["steps"].Or(CeilToInt(size.y / 0.25f)), 1, MOST_STEPS);
    const Vec3 step = Vec3(size.z, size.y, 0) / static_cast<float>(steps);
    Vec3 at(-size.z / 2, -size.y / 2, 0);
    Points outline{{size.z / 2, -size.y / 2, 0}, at};
    for (int i = 0; i < steps; ++i, at += step) {
        // The front edge of the tread, which may be rounded, and then its back, where the next
        // step begins.
        outline.insert(outline.end(), {at + Vec3(0, step.y, entry["round"].Or(0.0f)), at + step});
    }
    return Extruded(outline, size.x, false, Turned(0, -90));
}

AuthoredShape Gable(const Node& value, const Node&) {
    const Vec3 half = ReadSize<Vec3>(value) / 2.0f;
    return Extruded({{-half.x, -half.y, 0}, {half.x, -half.y, 0}, {0, half.y, 0}}, 2 * half.z, true);
}

// The underside is the gable of the same size, so the one sits on the other.
AuthoredShape Roof(const Node& value, const Node& entry) {
    const Vec3 half = ReadSize<Vec3>(value) / 2.0f;
    const float thickness = entry["border"].Or(0.18f);
    // Points straight out of the right-hand slope. Moving both slopes out by the thickness makes
    // them meet higher up, at thickness / out.y above the gable: a size of 4 by 2 gives an `out`
    // of about (0.71, 0.71), and a thickness of 0.18 then puts the ridge about 0.25 above it.
    const Vec2 out = glm::normalize(Vec2(2 * half.y, half.x));
    const Vec2 eave = Vec2(half.x, -half.y) + out * thickness;
    const float ridge = half.y + thickness / out.y;
    return Extruded({{half.x, -half.y, 0},
                     {eave, 0},
                     {0, ridge, thickness},
                     {-eave.x, eave.y, 0},
                     {-half.x, -half.y, 0},
                     {0, half.y, 0}},
                    2 * half.z, false);
}

AuthoredShape Tube(const Node& value, const Node& entry) {
    const Node& radius = entry.Require("radius");
    const auto radii = radius.IsList() ? radius.As<std::vector<float>>() : std::vector{ReadLength(radius)};
    // An empty list is ruled out first, because `min` needs an element. A list may hold 0, which
    // brings the tube to a point, while a single radius has to be more than 0.
    if (radii.empty() || std::ranges::min(radii) < 0) radius.Fail("expected radii of 0 or more");
    return {{.kind = ShapeKind::Tube, .points = ReadPoints(value, 2), .radii = radii}};
}

AuthoredShape Plane(const Node& value, const Node& entry) {
    return Flat(Rectangle(ReadSize<Vec2>(value), Corner(entry)));
}

AuthoredShape Disc(const Node& value, const Node& entry) {
    const float radius = ReadLength(value);
    // A square with corners of half its side, which makes a circle.
    AuthoredShape disc = Flat(Rectangle(Vec2(2 * radius), radius));
    // A flat circle's sides cost a triangle each, so it can afford more of them.
    disc.shape.fine = entry["sides"] ? 1 : 1.5f;
    return disc;
}

AuthoredShape Polygon(const Node& value, const Node& entry) {
    return Flat(ReadPoints(value, 3, Corner(entry)));
}

AuthoredShape Path(const Node& value, const Node& entry) {
    Points line = ReadPoints(value, 2);
    for (size_t i = 0; i < line.size(); ++i) {
        // Two numbers mean x and z on the ground, but ReadPoints put the second one in y.
        if (value.Items()[i].Items().size() == 2) std::swap(line[i].y, line[i].z);
    }
    return {{.kind = ShapeKind::Ribbon, .size = Vec3(ReadLength(entry.Require("width"))), .points = line}};
}

AuthoredShape Quad(const Node& value, const Node& entry) {
    return {Plane(value, entry).shape, Turned(-90, 0)};
}

// One shape that content can name. `options` only decides which keys IsShapeKey accepts; a new
// option also has to be read, by `read` or by ReadOptions.
struct Form {
    std::string_view name;
    AuthoredShape (*read)(const Node& value, const Node& entry);
    std::array<std::string_view, 5> options;
};

constexpr Form FORMS[] = {
    {"box", Box, {"round"}},
    {"sphere", Sphere, {"arc"}},
    {"dome", Dome, {"arc"}},
    {"capsule", Capsule, {"arc"}},
    {"cylinder", Cylinder, {"round", "border", "arc"}},
    {"cone", Cone, {"round", "arc"}},
    {"torus", Torus, {"arc"}},
    {"lathe", Lathe, {"smooth", "closed", "arc"}},
    {"extrude", Extrude, {"depth", "round", "smooth", "border", "corner"}},
    {"slab", Slab, {"depth", "round", "smooth", "border", "corner"}},
    {"frame", Frame, {"border", "round", "corner"}},
    {"arch", Arch, {"border", "round"}},
    {"archway", Archway, {"border", "round"}},
    {"star", Star, {"points", "round", "corner", "border"}},
    {"wedge", Wedge, {"round"}},
    {"stairs", Stairs, {"steps", "round"}},
    {"gable", Gable, {"round"}},
    {"roof", Roof, {"border", "round"}},
    {"tube", Tube, {"radius", "smooth", "closed"}},
    {"plane", Plane, {"corner", "border"}},
    {"disc", Disc, {"border"}},
    {"polygon", Polygon, {"smooth", "border", "corner"}},
    {"path", Path, {"width", "smooth", "closed"}},
    {"quad", Quad, {"corner", "border"}},
};
constexpr std::string_view COMMON_OPTIONS[] = {"taper", "lumpy", "faceted", "sides", "fine"};

// The first key in the entry's own order that names a form wins, and the result points into FORMS.
const Form* FindForm(const Node& entry) {
    for (const Node& value : entry.Entries()) {
        const Form* form = std::ranges::find(FORMS, value.Key(), &Form::name);
        if (form != std::end(FORMS)) return form;
    }
    return nullptr;
}

void ReadOptions(const Node& entry, const Form& form, Shape& shape) {
    shape.round = std::max(entry["round"].Or(0.0f), 0.0f);
    shape.taper = entry["taper"].Or(shape.taper);
    shape.lumpy = entry["lumpy"].Or(0.0f);
    shape.smooth = entry["smooth"].Or(false);
    // Falls back on what the form set, so a torus or a ring stays closed when the entry says
    // nothing.
    shape.closed = entry["closed"].Or(shape.closed);
    shape.faceted = entry["faceted"].Or(false);
    shape.sides = entry["sides"].Or<uint8_t>(0);
    if (entry["sides"] && shape.sides < 3) entry["sides"].Fail("must be 3 or more");
    // Multiplied rather than set, so a disc keeps its own factor: a `fine` of 2 gives it 3.
    if (entry["fine"]) shape.fine *= ReadLength(entry["fine"]);
    if (entry["arc"]) shape.arc = std::min(ReadLength(entry["arc"]), 360.0f);
    // In a roof or an archway the border is already part of the outline.
    if (entry["border"] && form.read != Roof && form.read != Archway) shape.border = ReadLength(entry["border"]);
    // A border leaves a hole. An arc of 270 leaves a notch that a hull would fill, while one of
    // 180 or less is a wedge without hollows.
    if (shape.border > 0 || (shape.arc > 180 && shape.arc < 360)) shape.convex = false;
}

} // namespace

bool IsShapeKey(const Node& entry, std::string_view key) {
    const Form* form = FindForm(entry);
    return form && (key == form->name || std::ranges::count(form->options, key) > 0 ||
                    std::ranges::count(COMMON_OPTIONS, key) > 0);
}

std::optional<AuthoredShape> ReadShape(const Node& entry) {
    const Form* form = FindForm(entry);
    if (!form) return std::nullopt;
    AuthoredShape authored = form->read(entry[form->name], entry);
    ReadOptions(entry, *form, authored.shape);
    return authored;
}

} // namespace pimlet
