/*
 * Picks one of three flags by role when the network starts, and sets the object's active state
 * from it.
 */
#include "core/connection/network_auto_enabler.h"

#include "engine/content/fields.h"
#include "engine/net/network_manager.h"

namespace pimlet {

void NetworkAutoEnabler::Describe(Fields& fields) {
    fields("isServerOnlyEnabled", m_isServerOnlyEnabled)("isClientOnlyEnabled", m_isClientOnlyEnabled);
    fields("isServerClientEnabled", m_isServerClientEnabled);
}

void NetworkAutoEnabler::OnStartNetwork() {
    // Tested first, as a host is a server too and would otherwise take the server-only flag.
    if (Network().IsHost()) {
        Object().SetActive(m_isServerClientEnabled);
    } else {
        Object().SetActive(IsServer() ? m_isServerOnlyEnabled : m_isClientOnlyEnabled);
    }
}

} // namespace pimlet
