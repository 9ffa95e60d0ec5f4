// The mesh of each kind of shape, before tapering, lumps and facets. BuildShapeMesh is the way in.
#pragma once

#include "engine/content/shapes/fineness.h"

namespace pimlet::shapes {

MeshData BuildBox(const Shape& shape, const Fineness& fineness);
MeshData BuildSphere(const Shape& shape, const Fineness& fineness);
MeshData BuildLathe(const Shape& shape, const Fineness& fineness);
MeshData BuildExtrusion(const Shape& shape, const Fineness& fineness);
MeshData BuildSheet(const Shape& shape, const Fineness& fineness);
MeshData BuildTube(const Shape& shape, const Fineness& fineness);
MeshData BuildRibbon(const Shape& shape, const Fineness& fineness);

// Joins two runs of `count` vertices, which start at `a` and `b`, with a band of triangles.
inline void Stitch(MeshData& mesh, uint32_t a, uint32_t b, uint32_t count, bool closed) {
    for (uint32_t i = 0; i + (closed ? 0 : 1) < count; ++i) {
        const uint32_t next = (i + 1) % count;
        mesh.AddQuad(a + i, a + next, b + next, b + i);
    }
}

inline uint32_t NextVertex(const MeshData& mesh) {
    return static_cast<uint32_t>(mesh.positions.size());
}

// How far step `i` is along `count` steps, from 0 to 1.
inline float Share(size_t i, size_t count) {
    return static_cast<float>(i) / static_cast<float>(count);
}

} // namespace pimlet::shapes
