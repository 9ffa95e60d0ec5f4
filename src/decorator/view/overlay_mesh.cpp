/*
 * Gathers quads into one mesh that a child object draws in a single tint. Clear, AddQuad and Apply
 * make up one rebuild: the first two edit the mesh data, and Apply then shows or hides the child
 * by whether data is there. Without the base material there is no renderer, so the mesh can still
 * be edited but nothing is drawn.
 */
#include "decorator/view/overlay_mesh.h"

#include "housing/rooms/contact_shadow.h"

namespace pimlet {

OverlayMesh::OverlayMesh(SceneObject& parent, const std::string& name, Color color, int queueOffset)
    : m_mesh(std::make_shared<Mesh>(MeshData{}, name)) {
    const MaterialPtr base = Material::Named(CONTACT_SHADOW_MATERIAL);
    if (!base) return;
    // The changes below go to a copy, so the named material keeps its own queue, sides and colour.
    const MaterialPtr material = base->Copy(name);
    material->queue += queueOffset;
    material->twoSided = true;
    material->SetColor("_BaseColor", Color::White());

    m_renderer = &parent.CreateChild(name).Add<MeshRenderer>();
    m_renderer->SetMaterial(material);
    m_renderer->SetTint(color);
    m_renderer->SetShadows(ShadowMode::Off);
    SetShown(false);
}

OverlayMesh::~OverlayMesh() {
    SetShown(false);
    if (m_renderer) m_renderer->Object().Destroy();
}

void OverlayMesh::SetColor(Color color) {
    if (m_renderer) m_renderer->SetTint(color);
}

void OverlayMesh::SetShown(bool shown) {
    if (m_renderer) m_renderer->Object().SetActive(shown);
}

void OverlayMesh::Clear() {
    if (m_mesh->Data().IsEmpty()) return;
    MeshData& data = m_mesh->Edit();
    data.positions.clear();
    data.colors.clear();
    data.indices.clear();
}

void OverlayMesh::AddQuad(const std::array<Vec3, 4>& corners, const std::array<float, 4>& alphas) {
    MeshData& data = m_mesh->Edit();
    // Indices count on from the vertices already there: a second quad starts at 4 and adds 4, 5,
    // 6, 4, 6, 7.
    const auto first = static_cast<uint32_t>(data.positions.size());
    data.positions.insert(data.positions.end(), corners.begin(), corners.end());
    for (const float alpha : alphas) data.colors.push_back(Color::White().WithAlpha(alpha));
    for (const uint32_t corner : {0, 1, 2, 0, 2, 3}) data.indices.push_back(first + corner);
}

void OverlayMesh::Apply() {
    const bool isEmpty = m_mesh->Data().IsEmpty();
    // An empty mesh is not handed over; hiding the child is enough.
    if (m_renderer && !isEmpty) m_renderer->SetMesh(m_mesh);
    SetShown(!isEmpty);
}

} // namespace pimlet
