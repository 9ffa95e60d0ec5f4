/*
 * Turns the local avatar's entering and leaving into Register and Unregister calls on the
 * InteractionManager, which then decides what is offered. On creation a zone looks up its
 * interactable and its trigger collider once, and keeps both. Apart from that, zones that hide the
 * player's own name share one list, and the name counts as hidden while a living zone is in it.
 */
#include "avatar/world/interaction/interaction_zone.h"

#include "avatar/networked_pimlet.h"
#include "avatar/world/interaction/interaction_manager.h"
#include "core/game_manager.h"
#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"

namespace pimlet {
namespace {

ProcessWide<std::vector<Ref<InteractionZone>>> s_hidingOwnName;

} // namespace

void InteractionZone::Describe(Fields& fields) {
    fields("interactableBehaviour", m_interactableBehaviour)("debugLog", m_debugLog)("hidesOwnName", m_hidesOwnName);
}

bool InteractionZone::HidesOwnName() {
    return std::ranges::any_of(*s_hidingOwnName, [](const Ref<InteractionZone>& zone) { return zone.Get(); });
}

void InteractionZone::HideOwnName(bool hidden) {
    if (!m_hidesOwnName) return;
    // Taking this zone out first means that entering twice never lists it twice. Zones that have
    // been destroyed go at the same time.
    std::erase_if(*s_hidingOwnName, [this](const Ref<InteractionZone>& zone) { return !zone || zone.Get() == this; });
    if (hidden) s_hidingOwnName->emplace_back(this);
    // Comes after the list has changed, so that HidesOwnName already gives the new answer.
    if (NetworkedPimlet* own = GameManager::LocalPimlet()) own->ApplyNameVisibility();
}

void InteractionZone::OnCreate() {
    IInteractable* found = m_interactableBehaviour ? m_interactableBehaviour->Get<IInteractable>() : nullptr;
    // Kept as a Component, because a Ref can tell when that is destroyed, which a bare
    // IInteractable pointer cannot. Interactable() casts it back.
    m_interactable = dynamic_cast<Component*>(found ? found : Object().GetInParents<IInteractable>());
    if (!m_interactable) Log::Error("[InteractionZone] No IInteractable found for '{}'.", Object().Name());

    const std::vector<Collider*> colliders = Object().GetAll<Collider>();
    if (const auto trigger = std::ranges::find_if(colliders, &Collider::IsTrigger); trigger != colliders.end()) {
        // The first trigger wins. Without one, Register gets a null zone and the manager makes no
        // range check.
        m_collider = *trigger;
    } else if (!colliders.empty()) {
        Log::Warning(
            "[InteractionZone] Collider on '{}' is not a trigger; proximity detection will never fire. "
            "Tick 'Is Trigger'.",
            Object().Name());
    }
}

void InteractionZone::OnAvatarEnter(NetworkedPimlet&) {
    // Stands before the check below, so a zone without an interactable can still hide the name.
    HideOwnName(true);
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

// Reached from both leaving and disabling; a second call finds nothing left to remove.
void InteractionZone::Unregister() {
    HideOwnName(false);
    if (m_interactable && InteractionManager::IsInstanced()) InteractionManager::Instance()->Unregister(Interactable());
}

} // namespace pimlet
