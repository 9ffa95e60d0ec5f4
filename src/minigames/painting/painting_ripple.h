// Makes a painting's surface ripple like water. The painting lies in its object's x-y plane and faces +z. While ripples
// are alive a fine grid stands in for its flat mesh; the rest of the time this component is disabled.
#pragma once

#include "engine/render/mesh.h"
#include "engine/scene/component.h"
#include "minigames/painting/ripple_field.h"

namespace pimlet {

class MeshRenderer;

class PaintingRipple : public Component {
public:
    void Describe(Fields& fields) override;

    void AddRipple(Vec3 worldPoint, float strength);

    Vec3 SurfaceCenter() const;
    // Negative behind the painting.
    float SignedDistance(Vec3 worldPoint) const { return glm::dot(worldPoint - SurfaceCenter(), Object().Forward()); }
    Vec2 HalfSize() const { return m_field.settings.halfSize; }

private:
    struct RestingVertex {
        Vec3 position;
        Vec2 uv;
        RippleField::Sample edgeMask;
    };

    void OnCreate() override;
    void OnUpdate() override;

    void PrepareSurface();
    bool IsSeen() const;
    void Deform();

    RippleField m_field;
    float m_uvDistortion = 0.035f;
    float m_normalStrength = 0.8f;
    float m_maxUpdateDistance = 40;

    Ref<MeshRenderer> m_renderer;
    MeshPtr m_baseMesh, m_dynamicMesh;
    std::vector<RestingVertex> m_resting;
};

} // namespace pimlet
