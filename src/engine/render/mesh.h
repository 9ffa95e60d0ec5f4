// Triangles to draw, in one section for each material. A mesh made from a recipe has levels of detail, each built
// when first drawn. One made in code has a single section and may be rewritten every frame.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/content/shapes/shape_recipe.h"

namespace pimlet {

class Mesh;
struct GpuMesh;
using MeshPtr = std::shared_ptr<Mesh>;

class Mesh {
public:
    // The same recipe always gives the same mesh, so its users are drawn together.
    static MeshPtr FromRecipe(const std::shared_ptr<const ShapeRecipe>& recipe);

    // Normals, texture coordinates and colours may be left empty.
    explicit Mesh(MeshData data = {}, std::string name = {});

    const std::string& Name() const { return m_name; }
    const std::shared_ptr<const ShapeRecipe>& Recipe() const { return m_recipe; }

    // The material that each section was authored with.
    const std::vector<std::string>& MaterialNames() const { return m_materialNames; }
    int SectionCount() const { return static_cast<int>(m_materialNames.size()); }
    const MeshData& Data(int section = 0, Detail detail = Detail::Near) const;
    int TriangleCount(Detail detail) const;

    // For a mesh made in code. Change the data, then ask again before the next change: asking marks it as changed.
    MeshData& Edit();

    const Bounds& LocalBounds() const;
    // Keeps these bounds whatever the data does.
    void FixBounds(const Bounds& bounds);

private:
    friend struct GpuMesh;

    std::string m_name;
    std::shared_ptr<const ShapeRecipe> m_recipe;
    std::vector<std::string> m_materialNames{""};
    MeshData m_data;
    uint64_t m_version = 1;
    bool m_boundsFixed = false;
    mutable std::array<std::vector<const MeshData*>, DETAIL_LEVELS> m_sections;
    mutable std::optional<Bounds> m_bounds;
    std::vector<std::shared_ptr<GpuMesh>> m_gpu;
};

// As a field: a list of parts, or the name of a template that has one.
void ReadValue(const Node& node, MeshPtr& mesh);

} // namespace pimlet
