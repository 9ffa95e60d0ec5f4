/*
 * Sweeps a cross-section along a line of points: a circle for a tube, a flat strip for a ribbon.
 * TraceLine turns the points into joints with a heading and a mitre, and each builder sets a row
 * of vertices across every joint and stitches it to the row before. Rows have a fixed length, so
 * the start of a row follows from its joint's number.
 */
#include <algorithm>
#include <cmath>

#include "engine/content/shapes/builders.h"
#include "engine/content/shapes/contour.h"

namespace pimlet::shapes {
namespace {

constexpr float TIP_LENGTH = 0.55f; // of the radius; a low point reads as a rounded end and costs no more than a lid

// A point of the line that a tube or a ribbon follows.
struct Joint {
    Vec3 position;
    Vec3 heading;
    Vec3 bend;     // the way that the line turns here; zero where it is straight
    float stretch; // how much wider a cross-section is along `bend`, so that a corner keeps its thickness

    // Stretches `out` along `bend` alone. At a right angle `stretch` is 1 / cos 45 = 1.41, which
    // makes the row a mitre.
    Vec3 Offset(Vec3 out) const { return position + out + bend * glm::dot(out, bend) * (stretch - 1); }
};

// A closed line ends with its first joint again.
std::vector<Joint> TraceLine(const Shape& shape, const Fineness& fineness) {
    std::vector<Vec3> line = shape.points;
    // Repeated points have to go first, since a leg without length cannot be normalized.
    line.erase(std::unique(line.begin(), line.end()), line.end());
    if (shape.closed && line.size() > 1 && line.front() == line.back()) line.pop_back();
    if (line.size() < 2) return {};
    if (shape.smooth) line = SmoothLine(line, shape.closed, fineness);

    std::vector<Joint> joints;
    const size_t count = line.size();
    for (size_t i = 0; i < count; ++i) {
        const auto leg = [&](size_t from) { return glm::normalize(line[(from + 1) % count] - line[from % count]); };
        // An open end has one leg only, which serves as both `in` and `out`; its bend is therefore
        // zero.
        const Vec3 in = !shape.closed && i == 0 ? leg(0) : leg(i + count - 1);
        const Vec3 out = !shape.closed && i + 1 == count ? in : leg(i);
        // Where the line doubles back, the two legs cancel out and leave no middle heading, so
        // `in` is kept.
        const Vec3 heading = glm::length(in + out) > 1e-3f ? glm::normalize(in + out) : in;
        const Vec3 bend = glm::distance(in, out) > 1e-3f ? glm::normalize(out - in) : Vec3(0);
        // The floor of 0.5 limits the stretch to 2, which is reached at a turn of 120 degrees.
        joints.push_back({line[i], heading, bend, 1 / std::max(glm::dot(in, heading), 0.5f)});
    }
    if (shape.closed) joints.push_back(joints.front());
    return joints;
}

// Spreads the radii evenly from 0 to 1. With radii 1, 3, 2 and share 0.75 the place is 1.5,
// halfway from 3 to 2, so 2.5. `radii` must not be empty.
float RadiusAt(const std::vector<float>& radii, float share) {
    const float place = share * static_cast<float>(radii.size() - 1);
    const auto below = static_cast<size_t>(place);
    return glm::mix(radii[below], radii[std::min(below + 1, radii.size() - 1)], place - static_cast<float>(below));
}

// The unit vector square to `heading` that is nearest to `hint`.
Vec3 SquareTo(Vec3 heading, Vec3 hint) {
    // A unit hint within about 6 degrees of the heading leaves too little to go by, so x is tried
    // next. If that fails too, the heading runs along x and y is close to square.
    for (const Vec3& candidate : {hint, Vec3(1, 0, 0)}) {
        const Vec3 rest = candidate - heading * glm::dot(candidate, heading);
        if (glm::length(rest) > 0.1f) return glm::normalize(rest);
    }
    return {0, 1, 0};
}

// Uses the ring's own vertices, so the shading runs on from the side into the tip. AddTriangle
// sets the winding, which lets both ends share this loop.
void AddTip(MeshData& mesh, uint32_t ring, int sides, Vec3 centre, Vec3 outwards, float radius) {
    const uint32_t tip = mesh.AddVertex(centre + outwards * radius * TIP_LENGTH, outwards);
    for (int i = 0; i < sides; ++i) mesh.AddTriangle(ring + i, ring + i + 1, tip);
}

} // namespace

MeshData BuildTube(const Shape& shape, const Fineness& fineness) {
    const std::vector<Joint> joints = TraceLine(shape, fineness);
    if (joints.empty()) return {};
    const int sides = fineness.Sides(*std::max_element(shape.radii.begin(), shape.radii.end()));
    const auto ring = static_cast<uint32_t>(sides + 1);

    MeshData mesh;
    Vec3 up(0, 1, 0);
    for (uint32_t j = 0; j < joints.size(); ++j) {
        const float along = Share(j, joints.size() - 1);
        // Starting from the previous joint's `up` keeps the rings from twisting against each
        // other.
        up = SquareTo(joints[j].heading, up);
        const Vec3 side = glm::cross(up, joints[j].heading);
        for (int i = 0; i <= sides; ++i) {
            const float angle = Radians(360 * Share(i, sides));
            const Vec3 normal = up * std::cos(angle) + side * std::sin(angle);
            mesh.AddVertex(joints[j].Offset(normal * RadiusAt(shape.radii, along)), normal, {Share(i, sides), along});
        }
        if (j > 0) Stitch(mesh, (j - 1) * ring, j * ring, ring, false);
    }
    if (!shape.closed) {
        // Taken before the first tip is added, as that vertex would shift the count.
        const uint32_t last = NextVertex(mesh) - ring;
        AddTip(mesh, 0, sides, joints.front().position, -joints.front().heading, shape.radii.front());
        AddTip(mesh, last, sides, joints.back().position, joints.back().heading, shape.radii.back());
    }
    return mesh;
}

MeshData BuildRibbon(const Shape& shape, const Fineness& fineness) {
    const std::vector<Joint> joints = TraceLine(shape, fineness);
    MeshData mesh;
    for (uint32_t j = 0; j < joints.size(); ++j) {
        // Starts from straight up at each joint, unlike the tube, so the strip stays as level as
        // its heading lets it. Its triangles face the way of `up`.
        const Vec3 up = SquareTo(joints[j].heading, {0, 1, 0});
        const Vec3 side = glm::cross(up, joints[j].heading) * shape.size.x / 2.0f;
        const float along = Share(j, joints.size() - 1);
        mesh.AddVertex(joints[j].Offset(-side), up, {0, along});
        mesh.AddVertex(joints[j].Offset(side), up, {1, along});
        if (j > 0) Stitch(mesh, 2 * j - 2, 2 * j, 2, false);
    }
    return mesh;
}

} // namespace pimlet::shapes
