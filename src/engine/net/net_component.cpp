/*
 * Answers a component's questions about side, owner and identity by passing them to the networked
 * object it belongs to. A component that has none yet gets a neutral answer, such as false, null
 * or zero. The two free functions turn a reference to a component into bytes and back, and have to
 * agree on the layout.
 */
#include "engine/net/net_component.h"

#include "engine/base/log.h"
#include "engine/net/network_manager.h"
#include "engine/net/objects/net_object_table.h"
#include "engine/scene/scene_object.h"

namespace pimlet {

bool NetComponent::IsServer() const {
    return m_netObject && m_netObject->RunsOn(NetSide::Server);
}

bool NetComponent::IsClient() const {
    return m_netObject && m_netObject->RunsOn(NetSide::Client);
}

bool NetComponent::IsOwner() const {
    return m_netObject && m_netObject->IsOwnedHere();
}

int NetComponent::OwnerId() const {
    return m_netObject ? m_netObject->OwnerId() : NO_CLIENT;
}

Connection* NetComponent::Owner() const {
    return IsServer() ? Network().Server().Find(OwnerId()) : nullptr;
}

uint32_t NetComponent::ObjectId() const {
    return m_netObject ? m_netObject->Id() : 0;
}

NetworkManager& NetComponent::Network() const {
    return m_netObject ? m_netObject->Network() : *Ref(NetworkManager::Instance());
}

bool NetComponent::RequireServer() const {
    if (!IsServer()) Log::Warning("[Network] Cannot do this on {}: the server is not active", Object().Name());
    return IsServer();
}

bool NetComponent::RequireClient() const {
    if (!IsClient()) Log::Warning("[Network] Cannot do this on {}: the client is not active", Object().Name());
    return IsClient();
}

void WriteNetReference(WireWriter& wire, const NetComponent* component) {
    if (component && component->IsSpawned()) {
        NetObject::WriteAddress(wire, *component);
    } else {
        // A zero id stands for no component and has no index after it, so the reader must stop
        // there too.
        wire(uint32_t{0});
    }
}

NetComponent* ReadNetReference(WireReader& wire) {
    const auto objectId = wire.Take<uint32_t>();
    if (objectId == 0) return nullptr;
    // Taken before the lookup, so that the values behind the reference are still read from the
    // right place when the object is unknown here.
    const auto index = wire.Take<uint8_t>();
    const auto object = wire.Network() ? wire.Network()->Objects().Find(objectId) : nullptr;
    return object ? object->ComponentAt(index) : nullptr;
}

} // namespace pimlet
