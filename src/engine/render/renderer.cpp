/*
 * Keeps a renderer's drawable in step with its setters and lists it with the current RenderWorld
 * while it is enabled. A changed tint or shadow mode, a request for the overrides, hiding and
 * disabling lead to StopBeingScenery. That gives up the still number, which promises that nothing
 * has changed since it was given.
 */
#include "engine/render/renderer.h"

#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/render_world.h"

namespace pimlet {

void Renderer::Describe(Fields& fields) {
    fields("material", m_drawable.materials)("tint", m_drawable.tint)("shadows", m_drawable.shadows);
    fields("drawDistance", m_drawable.drawDistance)("detailReach", m_drawable.detailReach);
    fields.Copied(m_drawable.overrides);
}

void Renderer::SetMaterials(std::vector<MaterialPtr> materials) {
    m_drawable.materials = std::move(materials);
}

void Renderer::SetTint(Color tint) {
    if (tint != m_drawable.tint) StopBeingScenery();
    m_drawable.tint = tint;
}

PropertySet& Renderer::Overrides() {
    // The caller may write through the returned reference at any later moment, so the change is
    // assumed before it happens.
    m_hasChanged = true;
    StopBeingScenery();
    return m_drawable.overrides;
}

void Renderer::SetShadows(ShadowMode mode) {
    if (mode != m_drawable.shadows) StopBeingScenery();
    m_drawable.shadows = mode;
}

void Renderer::SetDrawingOff(bool off) {
    if (off) StopBeingScenery();
    m_drawingOff = off;
}

bool Renderer::IsVisible() const {
    const Camera* camera = Camera::Main();
    if (!camera || !IsActiveAndEnabled() || m_drawingOff || !camera->Layers().Has(Object().GetLayer())) return false;
    const Bounds bounds = WorldBounds();
    const Vec3 eye = camera->Object().Position();
    const float reach = m_drawable.drawDistance;
    // A reach of zero sets no limit here. With a reach of 10, a nearest point 11 away gives 121 >
    // 100 and is too far.
    if (reach > 0 && DistanceSq(eye, bounds.ClosestPoint(eye)) > reach * reach) return false;
    return Frustum(camera->ViewProjection()).Touches(bounds);
}

void Renderer::OnEnable() {
    RenderWorld::Current().Add(*this);
}

void Renderer::OnDisable() {
    StopBeingScenery();
    RenderWorld::Current().Remove(*this);
}

void Renderer::StopBeingScenery() {
    // Zero means it is not scenery, so repeated calls retire it only once.
    if (m_drawable.stillId == 0) return;
    m_drawable.stillId = 0;
    m_hasChanged = true;
    RenderWorld::Current().RetireScenery();
}

} // namespace pimlet
