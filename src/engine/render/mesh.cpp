/*
 * Gives each recipe one shared mesh and serves its triangles section by section. FromRecipe sets
 * only the recipe and the material names. Data asks the recipe for a level when it is first
 * wanted, then keeps pointers to the result. A mesh without a recipe serves its own data, which
 * Edit hands out for rewriting.
 */
#include "engine/render/mesh.h"

#include <cassert>
#include <unordered_map>

#include "engine/base/process_wide.h"
#include "engine/content/node.h"
#include "engine/content/object_template.h"
#include "engine/content/template_expansion.h"
#include "engine/render/material.h"

namespace pimlet {
namespace {

ProcessWide<std::unordered_map<const ShapeRecipe*, MeshPtr>> s_recipeMeshes;

// In the order of the recipe's meshes, but without building them.
std::vector<std::string> MaterialNamesOf(const ShapeRecipe& recipe) {
    std::vector<std::string> names;
    for (const ShapePart& part : recipe.Parts()) {
        // Hidden parts add no section and a repeated material adds no second one: visible parts in
        // wood, iron and wood give wood, iron.
        if (part.visible && std::ranges::find(names, part.material) == names.end()) names.push_back(part.material);
    }
    return names;
}

} // namespace

MeshPtr Mesh::FromRecipe(const std::shared_ptr<const ShapeRecipe>& recipe) {
    // The key is a bare pointer. It stays valid because the mesh stored beside it shares ownership
    // of the recipe.
    MeshPtr& mesh = (*s_recipeMeshes)[recipe.get()];
    if (!mesh) {
        mesh = std::make_shared<Mesh>();
        mesh->m_recipe = recipe;
        mesh->m_materialNames = MaterialNamesOf(*recipe);
    }
    return mesh;
}

Mesh::Mesh(MeshData data, std::string name) : m_name(std::move(name)), m_data(std::move(data)) {}

const MeshData& Mesh::Data(int section, Detail detail) const {
    if (!m_recipe) return m_data;
    std::vector<const MeshData*>& sections = m_sections[static_cast<int>(detail)];
    if (sections.empty()) {
        const std::vector<RecipeMesh>& built = m_recipe->Meshes(detail);
        for (const std::string& material : m_materialNames) {
            const auto found = std::ranges::find(built, material, &RecipeMesh::material);
            // A material with no mesh at this level gets the empty m_data, so a section has the
            // same index at every level.
            sections.push_back(found != built.end() && found->mesh ? found->mesh.get() : &m_data);
        }
    }
    return *sections[section];
}

int Mesh::TriangleCount(Detail detail) const {
    size_t count = 0;
    for (int section = 0; section < SectionCount(); ++section) count += Data(section, detail).TriangleCount();
    return static_cast<int>(count);
}

MeshData& Mesh::Edit() {
    assert(!m_recipe);
    ++m_version;
    // Measured bounds are dropped so that LocalBounds works them out again; fixed ones stay.
    if (!m_boundsFixed) m_bounds.reset();
    return m_data;
}

const Bounds& Mesh::LocalBounds() const {
    if (!m_bounds) {
        m_bounds.emplace();
        for (int section = 0; section < SectionCount(); ++section) m_bounds->Include(Data(section).ComputeBounds());
    }
    return *m_bounds;
}

void Mesh::FixBounds(const Bounds& bounds) {
    m_bounds = bounds;
    m_boundsFixed = true;
}

void ReadValue(const Node& node, MeshPtr& mesh) {
    // A scalar names a template, so this reads the parts of the expanded template instead.
    if (node.IsScalar()) return ReadValue(ExpandTemplates(node.As<ObjectTemplate>().Authored()).Require("parts"), mesh);
    mesh = node ? Mesh::FromRecipe(ShapeRecipe::Read(node)) : nullptr;
    if (!mesh) return;
    for (const std::string& name : mesh->MaterialNames()) {
        if (!Material::Named(name)) node.Fail("there is no material '" + name + "'");
    }
}

} // namespace pimlet
