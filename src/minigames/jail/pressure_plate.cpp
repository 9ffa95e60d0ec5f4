/*
 * Turns the presence of players on a plate into a synced flag, and shows that flag on clients. The
 * server samples a box around the trigger at intervals and writes only changes. Clients answer a
 * change by sliding the plate and swapping materials.
 */
#include "minigames/jail/pressure_plate.h"

#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"

namespace pimlet {

void PressurePlate::Describe(Fields& fields) {
    fields.Required("plateTransform", m_plateTransform)("pressedLocalPosY", m_pressedLocalPosY);
    fields("transitionSpeed", m_transitionSpeed).Required("rend", m_rend)("indicators", m_indicators);
    fields.Required("pressedMaterial", m_pressedMaterial).Required("idleMaterial", m_idleMaterial);
}

void PressurePlate::OnCreate() {
    m_initLocalPosY = m_plateTransform->LocalPosition().y;
    m_isPressed.Changed.Connect(this, &PressurePlate::OnPressedChanged);
}

void PressurePlate::OnStartServer() {
    m_trigger = Object().Get<BoxCollider>();
    m_playerMask = LayerMask::Named({"Player", "OtherPlayers"});
}

void PressurePlate::OnFixedUpdate() {
    if (!IsServer() || !m_trigger || Clock::Time() < m_nextCheckTime) return;
    m_nextCheckTime = Clock::Time() + CHECK_INTERVAL;
    if (IsStoodOn() == IsPressed()) return;
    m_isPressed = !IsPressed();
    // Raised after the flag is written, because the jail's listener asks IsPressed on its plates
    // at once. A release raises nothing.
    if (IsPressed()) OnUpdateJailState();
}

bool PressurePlate::IsStoodOn() const {
    // The margin makes the box reach above the trigger: a height of 0.2 gives 0.1 + 0.05 for the
    // half extent. The absolute value keeps mirrored scales positive.
    const Vec3 halfExtents = glm::abs(Object().WorldScale()) * m_trigger->Size() / 2.0f + UP * DETECTION_MARGIN;
    return Physics::AnyOverlap(Solid::Box(Object().ToWorldPoint(m_trigger->Center()), halfExtents, Object().Rotation()),
                               {.layers = m_playerMask});
}

void PressurePlate::OnPressedChanged(bool, bool isPressed, NetSide side) {
    if (side != NetSide::Client) return;
    const Vec3 from = m_plateTransform->LocalPosition();
    const Vec3 to{from.x, isPressed ? m_pressedLocalPosY : m_initLocalPosY, from.z};
    m_slide.Kill();
    // Timed by the distance left, so a plate reversed halfway keeps its speed: 0.05 at 0.1 takes
    // half a second.
    m_slide = Tween::LocalMove(*m_plateTransform, to, glm::distance(from, to) / m_transitionSpeed).With(Ease::Linear);

    const MaterialPtr& material = isPressed ? m_pressedMaterial : m_idleMaterial;
    m_rend->SetMaterial(material);
    for (const auto& indicator : m_indicators) indicator->SetMaterial(material);
}

} // namespace pimlet
