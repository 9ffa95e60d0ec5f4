/*
 * Makes the triangles of a Shape: BuildKind picks the builder for its kind, and then the mesh is
 * tapered, made lumpy and cut into facets, in that order. Each step works on the positions that
 * the step before it left, so the facets come last to get their normals from the final form.
 * BuildShapeSolid takes the same path with a stripped copy of the shape, so the form to collide
 * with keeps the taper of the one that is drawn.
 */
#include "engine/content/shapes/shape.h"

#include <algorithm>
#include <cmath>

#include "engine/content/shapes/builders.h"

namespace pimlet {
namespace {

// Lays a picture once across each side of the shape, upright and unmirrored for someone who faces that side.
MeshData WithProjectedUvs(MeshData mesh) {
    const Bounds bounds = mesh.ComputeBounds();
    // A flat sheet has no height, so the size is kept above 0 for the division below.
    const Vec3 size = glm::max(bounds.Size(), Vec3(1e-6f));
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 at = (mesh.positions[i] - bounds.min) / size;
        const Vec3 normal = mesh.normals[i];
        const Vec3 lean = glm::abs(normal);
        // The largest part of the normal chooses the side. A tie goes to y first and then to z.
        if (lean.y >= lean.x && lean.y >= lean.z) {
            mesh.uvs[i] = {at.x, at.z};
        } else if (lean.z >= lean.x) {
            mesh.uvs[i] = {normal.z < 0 ? at.x : 1 - at.x, at.y};
        } else {
            mesh.uvs[i] = {normal.x > 0 ? at.z : 1 - at.z, at.y};
        }
    }
    return mesh;
}

MeshData BuildKind(const Shape& shape, const Fineness& fineness) {
    switch (shape.kind) {
        case ShapeKind::Box: return WithProjectedUvs(shapes::BuildBox(shape, fineness));
        case ShapeKind::Sphere: return shapes::BuildSphere(shape, fineness);
        case ShapeKind::Lathe: return shapes::BuildLathe(shape, fineness);
        case ShapeKind::Extrusion: return WithProjectedUvs(shapes::BuildExtrusion(shape, fineness));
        case ShapeKind::Tube: return shapes::BuildTube(shape, fineness);
        case ShapeKind::Sheet: return WithProjectedUvs(shapes::BuildSheet(shape, fineness));
        case ShapeKind::Ribbon: return shapes::BuildRibbon(shape, fineness);
    }
    return {};
}

// Scales x and z about the y axis in step with the height, and leaves the bottom as it was. With a
// top of 0.5 and a height of 2 the slope is -0.25, so the width is 1 at the bottom, 0.75 halfway
// and 0.5 at the top. A top of 0 is raised to 0.001, because the normals are divided by the width.
void Taper(MeshData& mesh, Vec2 top) {
    const Bounds bounds = mesh.ComputeBounds();
    if (bounds.Size().y <= 0) return;
    const Vec2 slope = (glm::max(top, Vec2(1e-3f)) - 1.0f) / bounds.Size().y;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3& at = mesh.positions[i];
        const Vec2 width = 1.0f + slope * (at.y - bounds.min.y);
        const Vec2 out = Vec2(mesh.normals[i].x, mesh.normals[i].z) / width;
        // Tilts the normal to suit the slanted side. This needs x and z from before the taper, so
        // the position changes last.
        const float up = mesh.normals[i].y - glm::dot(out, Vec2(at.x, at.z) * slope);
        mesh.normals[i] = glm::normalize(Vec3(out.x, up, out.y));
        at *= Vec3(width.x, 1, width.y);
    }
}

// The push depends on the position alone, so seams stay closed and every level of detail has the same lumps.
void AddLumps(MeshData& mesh, float amount) {
    const Bounds bounds = mesh.ComputeBounds();
    const Vec3 half = glm::max(bounds.Size() / 2.0f, Vec3(1e-6f));
    const float seed = 37 * (half.x + half.y + half.z);
    for (Vec3& position : mesh.positions) {
        const Vec3 at = (position - bounds.Center()) / half;
        const float push = std::sin(4.1f * at.x + 2.3f * at.y + seed) * std::sin(3.7f * at.z - 1.9f * at.x + 2 * seed) +
                           0.6f * std::sin(5.3f * at.y + 3.1f * at.z + 3 * seed);
        // The push runs along the line from the centre, so a flat sheet stays flat.
        position += at * half * (amount * push);
    }
}

MeshData Faceted(const MeshData& mesh) {
    MeshData facets;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const uint32_t* corners = &mesh.indices[i];
        const Vec3 a = mesh.positions[corners[0]];
        const Vec3 facing = glm::cross(mesh.positions[corners[1]] - a, mesh.positions[corners[2]] - a);
        // A triangle without area has no direction, and normalizing it would give NaN.
        if (glm::length(facing) == 0) continue;
        for (const uint32_t corner : {corners[0], corners[1], corners[2]}) {
            facets.indices.push_back(
                facets.AddVertex(mesh.positions[corner], glm::normalize(facing), mesh.uvs[corner]));
        }
    }
    return facets;
}

} // namespace

MeshData BuildShapeMesh(const Shape& shape, Detail detail, float scale) {
    MeshData mesh = BuildKind(shape, Fineness(shape, detail, scale));
    if (shape.taper != Vec2(1)) Taper(mesh, shape.taper);
    if (shape.lumpy != 0) AddLumps(mesh, shape.lumpy);
    return shape.faceted ? Faceted(mesh) : mesh;
}

MeshData BuildShapeSolid(const Shape& shape, float scale) {
    Shape plain = shape;
    plain.round = 0;
    plain.lumpy = 0;
    plain.faceted = false;
    // Always the same level, so collisions do not depend on which one is drawn.
    return BuildShapeMesh(plain, Detail::Mid, scale);
}

} // namespace pimlet
