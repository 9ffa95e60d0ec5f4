// Flat shapes in one colour, drawn in the room from both sides and rebuilt as often as need be.
#pragma once

#include <array>

#include "engine/render/mesh_renderer.h"

namespace pimlet {

class OverlayMesh {
public:
    // Of two overlays in one place, the one with the higher offset is drawn on top.
    OverlayMesh(SceneObject& parent, const std::string& name, Color color, int queueOffset);
    OverlayMesh(const OverlayMesh&) = delete;
    ~OverlayMesh();

    void SetColor(Color color);
    void SetShown(bool shown);
    void Clear();
    void AddQuad(const std::array<Vec3, 4>& corners, const std::array<float, 4>& alphas = {1, 1, 1, 1});
    // Shows what was added, if anything.
    void Apply();

private:
    MeshPtr m_mesh;
    Ref<MeshRenderer> m_renderer; // none when the material is missing
};

} // namespace pimlet
