// A model written as a `parts:` list of coloured shapes (see docs/shapes.md). A recipe is read once and shared by
// everything made from it, and builds its meshes only when they are asked for, which a server never does.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/shapes/shape.h"

namespace pimlet {

class Node;

// One placed shape. Mirrors, repeats and groups are already spelled out.
struct ShapePart {
    std::shared_ptr<const Shape> shape; // shared by the copies of a repeat
    Mat4 placement{1};                  // may scale unevenly, and may mirror
    std::vector<Color> colors;          // one, or a gradient from the part's bottom to its top
    std::string material;               // empty for the default material
    std::vector<uint8_t> bones;         // none, one, or a blend from the part's bottom to its top
    std::optional<Detail> coarsest;     // the last level that shows it; without one its size decides
    Detail finest = Detail::Near;       // the first level that shows it
    bool visible = true;
    bool solid = true;

    // BuildShapeSolid, placed. When `shape->convex`, the hull of its positions is the same form.
    MeshData BuildSolid() const;
};

// All of a recipe's triangles that share a material.
struct RecipeMesh {
    std::string material;
    std::shared_ptr<const MeshData> mesh; // empty at a level that leaves all of its parts out
};

class ShapeRecipe {
public:
    // Reads a `parts:` list. The same node always gives the same recipe. Bad content fails as it does everywhere.
    static std::shared_ptr<const ShapeRecipe> Read(const Node& parts);

    explicit ShapeRecipe(std::vector<ShapePart> parts, std::vector<std::string> boneNames = {});

    const std::vector<ShapePart>& Parts() const { return m_parts; }
    const std::vector<std::string>& BoneNames() const { return m_boneNames; }

    // The same materials in the same order at every level.
    const std::vector<RecipeMesh>& Meshes(Detail detail) const;

    // Every solid part in one mesh, and the box round it. The mesh is built afresh: a collider keeps its own shape of
    // it, and a dedicated server, which keeps recipes for as long as it runs, has no other use for it.
    MeshData SolidMesh() const;
    Bounds SolidBounds() const;

private:
    std::vector<ShapePart> m_parts;
    std::vector<std::string> m_boneNames;
    mutable std::array<std::optional<std::vector<RecipeMesh>>, DETAIL_LEVELS> m_meshes;
    mutable std::optional<Bounds> m_solidBounds;
};

} // namespace pimlet
