/*
 * Keeps a drawable in step with its mesh, bones and object. SetMesh swaps the mesh and forgets the
 * last pose, and PrepareToDraw then refreshes the matrix and bounds before drawing.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/content/fields.h"

namespace pimlet {
namespace {

// Limbs swing beyond the resting mesh, by up to this share of its size.
constexpr float POSE_MARGIN = 0.35f;

} // namespace

void MeshRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Copied(m_drawable.mesh).Copied(m_drawable.bones).Copied(m_mayBeScenery);
}

void MeshRenderer::SetMesh(MeshPtr mesh) {
    if (mesh == GetMesh()) return;
    StopBeingScenery();
    m_poseVersion.reset();
    m_drawable.mesh = std::move(mesh);
    // Only a mesh from a recipe without bones may be scenery. Others are refreshed on every draw.
    m_mayBeScenery = Recipe() && Recipe()->BoneNames().empty();
    if (!GetMesh() || (!Recipe() && !Materials().empty())) return;

    m_drawable.materials.clear();
    for (const std::string& name : GetMesh()->MaterialNames()) m_drawable.materials.push_back(Material::Named(name));
}

void MeshRenderer::SetBones(std::span<const Mat4> bones) {
    m_drawable.bones.assign(bones.begin(), bones.end());
}

Bounds MeshRenderer::WorldBounds() const {
    if (!GetMesh()) return Bounds::Around(Object().Position(), {});
    const Bounds& local = GetMesh()->LocalBounds();
    // With bones, a mesh measuring 3 by 4 by 0 has a diagonal of 5 and so a margin of 1.75.
    const float margin = m_drawable.bones.empty() ? 0 : POSE_MARGIN * glm::length(local.Size());
    return local.Expanded(margin).Transformed(Object().WorldMatrix());
}

bool MeshRenderer::PrepareToDraw(const SceneView&) {
    if (!GetMesh()) return false;
    const uint32_t poseVersion = Object().PoseVersion();
    // After SetMesh the stored version is empty, which equals no number, so the next draw always
    // refreshes.
    if (poseVersion != m_poseVersion || !m_mayBeScenery) {
        StopBeingScenery();
        m_poseVersion = poseVersion;
        m_drawable.toWorld = Object().WorldMatrix();
        m_drawable.bounds = WorldBounds();
    }
    return true;
}

} // namespace pimlet
