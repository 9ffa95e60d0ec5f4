// A component that exists on the server and on every client, and may have remote calls and synced values.
//
// The networked components on one scene object form a networked object, which starts whenever the server or the client
// does. So do all those in a template, from the moment the server spawns it. On a host both sides share one object.
#pragma once

#include <memory>
#include <vector>

#include "engine/net/remote_call.h"
#include "engine/net/synced.h"
#include "engine/scene/component.h"

namespace pimlet {

class NetObject;
class NetworkManager;

class NetComponent : public Component {
public:
    // Whether this object runs on the network at all, on this process's server, on its client, on both.
    bool IsSpawned() const { return IsServer() || IsClient(); }
    bool IsServer() const;
    bool IsClient() const;
    bool IsHost() const { return IsServer() && IsClient(); }

    // This process's client owns the object.
    bool IsOwner() const;
    // This process decides for the object: as its owner, or as the server when it has none.
    bool IsController() const { return HasOwner() ? IsOwner() : IsServer(); }
    bool HasOwner() const { return OwnerId() != NO_CLIENT; }
    // The owner's client id, known on every peer, or NO_CLIENT.
    int OwnerId() const;
    // On the server, the owner's connection. Otherwise null.
    Connection* Owner() const;

    // From 1, and not used twice while the server runs. Zero while not spawned.
    uint32_t ObjectId() const;
    bool IsSameNetObject(const NetComponent& other) const { return m_netObject && m_netObject == other.m_netObject; }

    // The manager that runs this object; before its first start, the process's own.
    NetworkManager& Network() const;

    // Guards for operations of one side: false, with a warning, when that side does not run this object.
    bool RequireServer() const;
    bool RequireClient() const;

protected:
    // In this order. The owner and the synced values are in place before the first, and still are during the last.
    virtual void OnStartNetwork() {}
    virtual void OnStartServer() {}
    virtual void OnStartClient() {}
    virtual void OnStopClient() {}
    virtual void OnStopServer() {}
    virtual void OnStopNetwork() {}

    // Inside a call's handler: the channel it came by.
    Channel CallChannel() const { return m_callChannel; }

private:
    friend class NetObject;
    friend class RemoteCall;
    friend class SyncedMember;

    std::shared_ptr<NetObject> m_netObject;
    std::vector<RemoteCall*> m_calls;
    std::vector<SyncedMember*> m_synced;
    uint8_t m_index = 0;
    Channel m_callChannel = Channel::Reliable;
};

void WriteNetReference(WireWriter& wire, const NetComponent* component);
NetComponent* ReadNetReference(WireReader& wire);

// A reference to a networked component can be sent. It arrives empty when the receiver does not have the object.
template <class T>
struct WireForm<Ref<T>> {
    static void Write(WireWriter& wire, const Ref<T>& target) { WriteNetReference(wire, target.Get()); }
    static void Read(WireReader& wire, Ref<T>& target) { target = dynamic_cast<T*>(ReadNetReference(wire)); }
};

} // namespace pimlet
