// Draws a mesh where its object is. An object's `parts:` make one.
#pragma once

#include <span>

#include "engine/render/renderer.h"

namespace pimlet {

class MeshRenderer : public Renderer {
public:
    void Describe(Fields& fields) override;

    const MeshPtr& GetMesh() const { return m_drawable.mesh; }
    // Also takes the materials that the mesh's recipe names. With a mesh made in code, it keeps those it has.
    void SetMesh(MeshPtr mesh);
    // Null unless the mesh was made from parts.
    const ShapeRecipe* Recipe() const { return GetMesh() ? GetMesh()->Recipe().get() : nullptr; }

    // For a skinned mesh: how each bone moves its vertices, in the object's space.
    void SetBones(std::span<const Mat4> bones);

    Bounds WorldBounds() const override;

private:
    bool PrepareToDraw(const SceneView& view) override;

    std::optional<uint32_t> m_poseVersion;
};

} // namespace pimlet
