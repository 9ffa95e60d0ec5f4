/*
 * Places a shadow object under a character in two ways: CustomUpdate lays it on the surface a ray
 * hits, and LazyUpdate moves it sideways at an unchanged height. Both keep m_lastPosY, the follow
 * point's height at the last placing, so either may come after the other.
 */
#include "avatar/look/blob_shadow.h"

#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"

namespace pimlet {
namespace {

constexpr float MAX_GROUND_DISTANCE = 100;
// A ray that starts on the very ground can start inside it, and would then miss it.
constexpr float RAY_HEAD_START = 0.25f;

ProcessWide<LayerMask> s_layerMask;

} // namespace

void BlobShadow::SetLayerMask(LayerMask mask) {
    *s_layerMask = mask;
}

void BlobShadow::Describe(Fields& fields) {
    fields.Required("character", m_character)("offset", m_offset);
}

void BlobShadow::OnCreate() {
    m_renderer = Object().Get<Renderer>();
}

void BlobShadow::OnStart() {
    m_hips = m_character->FindDescendant("Hips");
}

void BlobShadow::SetSuppressed(bool suppressed) {
    m_suppressed = suppressed;
    RefreshRenderer();
}

void BlobShadow::SetVisible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    RefreshRenderer();
    // Height gained or lost while hidden must not be taken off in one jump by the next LazyUpdate.
    if (visible) m_lastPosY = m_character->Position().y;
}

void BlobShadow::CustomUpdate() {
    const Vec3 point = FollowPoint();
    // The ray is lengthened by the head start, so it still reaches 100 below the follow point.
    const auto hit =
        Physics::Raycast(point + UP * RAY_HEAD_START, -UP, MAX_GROUND_DISTANCE + RAY_HEAD_START, {*s_layerMask});
    if (hit) {
        Object().SetPose(hit->point + UP * m_offset, FromToRotation(UP, hit->normal));
    } else {
        Object().SetPosition(point - UP * MAX_GROUND_DISTANCE);
    }
    m_lastPosY = point.y;
    if (m_hasGround == hit.has_value()) return;
    m_hasGround = hit.has_value();
    RefreshRenderer();
}

// The shadow is the avatar's child, so what the avatar has risen since must be taken off again.
void BlobShadow::LazyUpdate() {
    const Vec3 point = FollowPoint();
    // If the avatar rises from 2 to 2.5, its child goes from 0.01 to 0.51, and adding 2 - 2.5
    // brings it back.
    Object().SetPosition({point.x, Object().Position().y + m_lastPosY - point.y, point.z});
    m_lastPosY = point.y;
}

Vec3 BlobShadow::FollowPoint() const {
    const Vec3 root = m_character->Position();
    // Sideways the shadow follows the hips, but the height is the root's, so hips bobbing in an
    // animation do not change it.
    return m_hips ? Horizontal(m_hips->Position()) + UP * root.y : root;
}

void BlobShadow::RefreshRenderer() {
    if (m_renderer) m_renderer->SetEnabled(m_visible && m_hasGround && !m_suppressed);
}

} // namespace pimlet
