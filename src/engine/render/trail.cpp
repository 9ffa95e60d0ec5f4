/*
 * Records where an emitting object has been and rebuilds a ribbon from it for each drawing.
 * OnLateUpdate drops points older than the lifetime from the front and adds new ones at the back,
 * so they stay ordered from oldest to newest. PrepareToDraw turns each point into two vertices,
 * placed for the view's eye.
 */
#include "engine/render/trail.h"

#include "engine/content/fields.h"
#include "engine/render/gradient.h"

namespace pimlet {
namespace {

constexpr float SHORTEST_SEGMENT = 0.05f;

} // namespace

void Trail::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("emitting", emitting)("lifetime", lifetime)("widths", widths);
    fields("colors", colors);
}

void Trail::OnCreate() {
    if (!GetMaterial()) SetMaterial(Material::Named("trail"));
    m_drawable.shadows = ShadowMode::Off;
}

void Trail::OnLateUpdate() {
    while (!m_points.empty() && Clock::Time() - m_points.front().time > lifetime) m_points.pop_front();
    const Vec3 position = Object().Position();
    // The first point after a pause is not joined, so no ribbon bridges the gap.
    const bool joined = std::exchange(m_wasEmitting, emitting) && !m_points.empty();
    // An object that barely moves adds no points, so a ribbon at rest shortens as its points
    // expire.
    if (!emitting || (joined && glm::distance(m_points.back().position, position) < SHORTEST_SEGMENT)) return;
    m_points.push_back({position, Clock::Time(), joined});
}

Bounds Trail::WorldBounds() const {
    Bounds bounds;
    for (const Point& point : m_points) bounds.Include(point.position);
    return bounds.Expanded(widths.empty() ? 0 : std::ranges::max(widths));
}

bool Trail::PrepareToDraw(const SceneView& view) {
    if (m_points.size() < 2) return false;
    if (!m_drawable.mesh) m_drawable.mesh = std::make_shared<Mesh>();
    m_drawable.bounds = WorldBounds();

    MeshData& mesh = m_drawable.mesh->Edit() = {};
    for (uint32_t i = 0; i < m_points.size(); ++i) {
        const Point& point = m_points[i];
        const float age = static_cast<float>(Clock::Time() - point.time) / lifetime;
        // The direction runs from the previous point to the next; at either end the point itself
        // stands in for the missing neighbour.
        const Vec3 along =
            m_points[std::min<size_t>(i + 1, m_points.size() - 1)].position - m_points[i - (i > 0)].position;
        // Being perpendicular to both the path and the line of sight turns the ribbon's flat side
        // to the eye.
        const Vec3 across = Normalized(glm::cross(along, point.position - view.eye)) * Along<float>(widths, age, 0);
        for (float side : {0.0f, 1.0f}) {
            mesh.positions.push_back(point.position + across * (side - 0.5f));
            mesh.uvs.push_back({age, side});
            mesh.colors.push_back(Along<Color>(colors, age, Color::White()));
        }
        if (i == 0 || !point.joined) continue;
        // Corners 0 and 1 belong to the previous point, 2 and 3 to this one.
        for (uint32_t corner : {0, 1, 3, 0, 3, 2}) mesh.indices.push_back(2 * (i - 1) + corner);
    }
    return true;
}

} // namespace pimlet
