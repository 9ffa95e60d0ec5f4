/*
 * Registers synced members with their component and gates their edits: MayWrite decides whether a
 * value may change, and MarkChanged then flags both the member and its object.
 */
#include "engine/net/synced.h"

#include "engine/base/log.h"
#include "engine/net/net_component.h"
#include "engine/net/objects/net_object.h"

namespace pimlet {

SyncedMember::SyncedMember(NetComponent* component, uint8_t number) : m_component(component), m_number(number) {
    for (const SyncedMember* other : component->m_synced) {
        if (other->m_number == number) Log::Error("[Network] A component declares synced value {} twice", number);
    }
    // A duplicate number is only logged; the member is registered all the same.
    component->m_synced.push_back(this);
}

bool SyncedMember::MayWrite() const {
    return !m_component->IsSpawned() || m_component->RequireServer();
}

bool SyncedMember::MarkChanged() {
    if (!m_component->IsServer()) return false;
    m_changed = true;
    m_component->m_netObject->MarkChanged();
    return true;
}

} // namespace pimlet
