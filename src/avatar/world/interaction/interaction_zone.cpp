#include "avatar/world/interaction/interaction_zone.h"

#include "avatar/world/interaction/interaction_manager.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"

namespace pimlet {

void InteractionZone::Describe(Fields& fields) {
    fields("interactableBehaviour", m_interactableBehaviour)("debugLog", m_debugLog);
}

void InteractionZone::OnCreate() {
    IInteractable* found = m_interactableBehaviour ? m_interactableBehaviour->Get<IInteractable>() : nullptr;
    m_interactable = dynamic_cast<Component*>(found ? found : Object().GetInParents<IInteractable>());
    if (!m_interactable) Log::Error("[InteractionZone] No IInteractable found for '{}'.", Object().Name());

    const std::vector<Collider*> colliders = Object().GetAll<Collider>();
    if (const auto trigger = std::ranges::find_if(colliders, &Collider::IsTrigger); trigger != colliders.end()) {
        m_collider = *trigger;
    } else if (!colliders.empty()) {
        Log::Warning(
            "[InteractionZone] Collider on '{}' is not a trigger; proximity detection will never fire. "
            "Tick 'Is Trigger'.",
            Object().Name());
    }
}

void InteractionZone::OnAvatarEnter(NetworkedPimlet&) {
    if (!m_interactable) return;
    if (m_debugLog) Log::Info("[InteractionZone] Local player entered '{}' -> register.", Object().Name());
    if (InteractionManager::IsInstanced()) InteractionManager::Instance()->Register(Interactable(), m_collider.Get());
}

void InteractionZone::OnAvatarExit() {
    if (m_interactable && m_debugLog) {
        Log::Info("[InteractionZone] Local player exited '{}' -> unregister.", Object().Name());
    }
    Unregister();
}

void InteractionZone::Unregister() {
    if (m_interactable && InteractionManager::IsInstanced()) InteractionManager::Instance()->Unregister(Interactable());
}

} // namespace pimlet
