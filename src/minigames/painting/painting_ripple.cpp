/*
 * Bends a painting's surface by giving a grid of vertices the heights of a RippleField. AddRipple
 * builds that grid on first use, puts it on the renderer and enables updates. OnUpdate then ages
 * the waves, has Deform rewrite the vertices while the painting is seen, and restores the flat
 * mesh once the field is still. OnCreate must have found the flat mesh first, or AddRipple does
 * nothing.
 */
#include "minigames/painting/painting_ripple.h"

#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace pimlet {

namespace {

constexpr float CELLS_PER_WAVE = 10;

} // namespace

void PaintingRipple::Describe(Fields& fields) {
    RippleField::Settings& waves = m_field.settings;
    fields("halfSize", waves.halfSize)("edgeFade", waves.edgeFade)("amplitude", waves.amplitude);
    fields("wavelength", waves.wavelength)("speed", waves.speed)("damping", waves.damping);
    fields("spreadFalloff", waves.spreadFalloff)("maxInward", waves.maxInward);
    fields("uvDistortion", m_uvDistortion)("normalStrength", m_normalStrength);
    fields("maxUpdateDistance", m_maxUpdateDistance);
}

void PaintingRipple::OnCreate() {
    m_renderer = Object().Get<MeshRenderer>();
    if (m_renderer) m_baseMesh = m_renderer->GetMesh();
    SetEnabled(false);
}

Vec3 PaintingRipple::SurfaceCenter() const {
    return Object().ToWorldPoint({0, 0, m_baseMesh ? m_baseMesh->LocalBounds().Center().z : 0});
}

void PaintingRipple::AddRipple(Vec3 worldPoint, float strength) {
    if (!m_baseMesh) return;
    if (!m_dynamicMesh) PrepareSurface();
    m_field.Add(Vec2{Object().ToLocalPoint(worldPoint)}, strength, Clock::Time());
    m_renderer->SetMesh(m_dynamicMesh);
    SetEnabled(true);
}

void PaintingRipple::OnUpdate() {
    // The waves age even out of sight, so they end on time and the flat mesh returns; only the
    // vertex work is skipped.
    m_field.Advance(Clock::Time());
    if (m_field.IsStill()) {
        m_renderer->SetMesh(m_baseMesh);
        SetEnabled(false);
    } else if (IsSeen()) {
        Deform();
    }
}

void PaintingRipple::PrepareSurface() {
    const RippleField::Settings& waves = m_field.settings;
    // At the default sizes the width takes 1.6 / 0.3 * 10 = 53.3, rounded up to 54 cells. Later
    // changes to halfSize or wavelength do not reach a grid already built.
    const IVec2 cells{glm::ceil(2.0f * waves.halfSize / waves.wavelength * CELLS_PER_WAVE)};
    Bounds bounds = m_baseMesh->LocalBounds();

    MeshData grid;
    for (int row = 0; row <= cells.y; ++row) {
        for (int column = 0; column <= cells.x; ++column) {
            // Seen from the front, the picture's right is the object's left.
            const Vec2 uv = Vec2{column, row} / Vec2{cells};
            const Vec2 point = Vec2{1 - 2 * uv.x, 2 * uv.y - 1} * waves.halfSize;
            m_resting.push_back({{point, bounds.Center().z}, uv, m_field.EdgeMask(point)});
            const uint32_t vertex = grid.AddVertex(m_resting.back().position, FORWARD, uv);
            if (row == 0 || column == 0) continue;
            // A row holds cells.x + 1 vertices, so with 54 cells the vertex beneath number 60 is
            // number 5.
            const uint32_t below = vertex - cells.x - 1;
            grid.AddQuad(below - 1, below, vertex, vertex - 1);
        }
    }

    const Vec3 reach = FORWARD * (waves.amplitude + waves.maxInward);
    m_dynamicMesh = std::make_shared<Mesh>(std::move(grid), m_baseMesh->Name() + " (Ripple)");
    m_dynamicMesh->FixBounds({bounds.min - reach, bounds.max + reach});
}

bool PaintingRipple::IsSeen() const {
    if (!Camera::Main() || !m_renderer->IsVisible()) return false;
    const Vec3 eye = Camera::Main()->Object().Position();
    // Measured to the nearest point of the bounds, so a large painting counts as near when its
    // edge is.
    return glm::distance(eye, m_renderer->WorldBounds().ClosestPoint(eye)) <= m_maxUpdateDistance;
}

void PaintingRipple::Deform() {
    MeshData& data = m_dynamicMesh->Edit();
    for (size_t i = 0; i < m_resting.size(); ++i) {
        const RestingVertex& rest = m_resting[i];
        const auto [height, slope] = m_field.At(Vec2{rest.position}, rest.edgeMask);
        // Starts from the resting vertex each time, so offsets do not build up from frame to
        // frame.
        data.positions[i] = rest.position + FORWARD * height;
        data.normals[i] = glm::normalize(Vec3{-m_normalStrength * slope, 1});
        data.uvs[i] = rest.uv + m_uvDistortion * slope;
    }
}

} // namespace pimlet
