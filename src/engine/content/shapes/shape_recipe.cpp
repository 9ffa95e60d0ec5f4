/*
 * Builds the meshes of a model from its placed parts. For drawing, BuildParts makes one mesh for
 * each part, and BuildMeshes drops the small ones and merges the rest by material. ShapeRecipe
 * does this when a level is first asked for and keeps the result. Solids take a separate path
 * through BuildSolid, which knows nothing of levels, colours or bones.
 */
#include "engine/content/shapes/shape_recipe.h"

#include <algorithm>
#include <map>
#include <utility>

namespace pimlet {
namespace {

// A part goes when it is smaller than this, in metres, and also a small share of its model.
constexpr float SMALLEST_PART[DETAIL_LEVELS] = {0, 0.12f, 0.45f};
constexpr float SMALL_SHARE = 0.2f;

float LongestSide(const Bounds& bounds) {
    const Vec3 size = bounds.Size();
    return std::max({size.x, size.y, size.z});
}

// The mean length of the three axes, so a scale of (1, 2, 3) counts as 2 and a mirrored axis
// counts like any other. BuildParts also uses it as a key, where the slightest difference would
// mean another build.
float Enlargement(const Mat4& placement) {
    const float sum =
        glm::length(Vec3(placement[0])) + glm::length(Vec3(placement[1])) + glm::length(Vec3(placement[2]));
    // Rounded, so that the copies in a ring are all cut alike.
    return std::round(sum / 3 * 1024) / 1024;
}

// Where a height falls in a list that is spread evenly from the bottom (0) to the top (1).
struct Between {
    size_t below;
    size_t above;
    float share;
};

// The list must not be empty, since `count - 1` would wrap round. A height of 0.6 in a list of 3
// is place 1.2: entries 1 and 2, with a share of 0.2. At the very top both entries are the last
// one.
Between Locate(float height, size_t count) {
    const float place = std::clamp(height, 0.0f, 1.0f) * static_cast<float>(count - 1);
    const auto below = static_cast<size_t>(place);
    return {below, std::min(below + 1, count - 1), place - static_cast<float>(below)};
}

// Works on a mesh that is already placed, so a gradient follows the model's height even when the
// part is turned. It adds one skin entry for each vertex, so it may run only once on a mesh.
void PaintAndBind(MeshData& mesh, const ShapePart& part) {
    const Bounds bounds = mesh.ComputeBounds();
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const float height = (mesh.positions[i].y - bounds.min.y) / std::max(bounds.Size().y, 1e-4f);
        if (!part.colors.empty()) {
            const auto [below, above, share] = Locate(height, part.colors.size());
            mesh.colors[i] = Lerp(part.colors[below], part.colors[above], share);
        }
        if (!part.bones.empty()) {
            const auto [below, above, share] = Locate(height, part.bones.size());
            mesh.skin.push_back({part.bones[below], part.bones[above], glm::smoothstep(0.0f, 1.0f, share)});
        }
    }
}

// The result runs parallel to `parts`: one that this level leaves out keeps an empty mesh in its
// place. Copies that share a shape and a scale are built once and then placed one by one.
std::vector<MeshData> BuildParts(const std::vector<ShapePart>& parts, Detail detail) {
    std::map<std::pair<const Shape*, float>, MeshData> built;
    std::vector<MeshData> meshes(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        const ShapePart& part = parts[i];
        if (!part.visible || detail < part.finest || detail > part.coarsest.value_or(Detail::Far)) continue;
        const float scale = Enlargement(part.placement);
        const auto [entry, isNew] = built.try_emplace({part.shape.get(), scale});
        if (isNew) entry->second = BuildShapeMesh(*part.shape, detail, scale);
        meshes[i].Append(entry->second, part.placement);
        PaintAndBind(meshes[i], part);
    }
    return meshes;
}

float SmallestKeptSize(const std::vector<MeshData>& meshes, Detail detail) {
    Bounds model;
    for (const MeshData& mesh : meshes) model.Include(mesh.ComputeBounds());
    // At Far, a model 10 m long drops parts under 0.45 m, and one 1 m long drops those under 0.2
    // m. Near drops nothing.
    return std::min(SMALLEST_PART[static_cast<int>(detail)], SMALL_SHARE * LongestSide(model));
}

std::vector<RecipeMesh> BuildMeshes(const std::vector<ShapePart>& parts, Detail detail) {
    const std::vector<MeshData> meshes = BuildParts(parts, detail);
    const float smallest = SmallestKeptSize(meshes, detail);
    std::map<std::string, MeshData> byMaterial;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].visible) continue;
        // The entry is made before the size is tested, so a material whose parts are all dropped
        // still has its place in the list.
        MeshData& merged = byMaterial[parts[i].material];
        // A part with a `coarsest` level was already chosen by level, so its size does not matter.
        if (parts[i].coarsest || LongestSide(meshes[i].ComputeBounds()) >= smallest) merged.Append(meshes[i]);
    }
    std::vector<RecipeMesh> result;
    result.reserve(byMaterial.size());
    for (auto& [material, mesh] : byMaterial) result.push_back({material, std::make_shared<MeshData>(std::move(mesh))});
    return result;
}

} // namespace

MeshData ShapePart::BuildSolid() const {
    MeshData mesh;
    mesh.Append(BuildShapeSolid(*shape, Enlargement(placement)), placement);
    return mesh;
}

ShapeRecipe::ShapeRecipe(std::vector<ShapePart> parts, std::vector<std::string> boneNames)
    : m_parts(std::move(parts)), m_boneNames(std::move(boneNames)) {}

// Later calls return the same list, so the reference holds as long as the recipe does. The first
// call for a level writes to the recipe although the method is const, and takes no lock.
const std::vector<RecipeMesh>& ShapeRecipe::Meshes(Detail detail) const {
    auto& meshes = m_meshes[static_cast<size_t>(detail)];
    if (!meshes) meshes = BuildMeshes(m_parts, detail);
    return *meshes;
}

MeshData ShapeRecipe::SolidMesh() const {
    MeshData mesh;
    for (const ShapePart& part : m_parts) {
        // `visible` plays no part here, so a hidden part can still be collided with.
        if (part.solid) mesh.Append(part.BuildSolid());
    }
    return mesh;
}

Bounds ShapeRecipe::SolidBounds() const {
    if (!m_solidBounds) m_solidBounds = SolidMesh().ComputeBounds();
    return *m_solidBounds;
}

} // namespace pimlet
