// One client, as the server sees it. A reference is good for the length of a call or an event; to remember a client,
// keep its id and ask NetServer::Find. Ids count from 0 and are not used twice while the server runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ref.h"
#include "engine/net/net_types.h"

namespace pimlet {

class SceneObject;

class Connection : public Tracked {
public:
    int ClientId() const { return m_clientId; }
    // False from the moment the connection has ended or been told to.
    bool IsActive() const { return m_active; }
    bool IsAuthenticated() const { return m_authenticated; }
    // It has been sent the world, and gets every spawn, call and synced value from then on.
    bool HasLoadedStartScenes() const { return m_observing; }
    // The client of a host, in this same process.
    bool IsLocalClient() const { return m_local; }
    const std::string& Address() const { return m_address; }
    // In milliseconds, as the client reports it.
    int RoundTripTime() const { return m_roundTripTime; }
    // The network's running time when the client last sent anything: it pings once a second even when it has nothing
    // else to say. Only an authenticated client is heard, so this also limits how long authentication may take.
    double LastHeard() const { return m_lastHeard; }
    const std::vector<Ref<SceneObject>>& OwnedObjects() const { return m_ownedObjects; }
    std::string ToString() const { return "Id [" + std::to_string(m_clientId) + "] Address [" + m_address + "]"; }

    // Why it ended or is about to, as the log tells it: "it timed out". Empty while it goes on.
    const std::string& EndReason() const { return m_endReason; }

    // Unless `immediately`, what has been sent so far still arrives. The end is reported later in the frame. The
    // first reason given is the one kept.
    void Disconnect(bool immediately = false, std::string_view reason = "the server ended it") {
        m_active = false;
        m_abrupt |= immediately;
        if (m_endReason.empty()) m_endReason = reason;
    }

protected:
    Connection(int clientId, std::string address, double now)
        : m_clientId(clientId), m_address(std::move(address)), m_lastHeard(now) {}
    ~Connection() = default;

private:
    friend class NetServer;
    friend class ServerReplicator;

    int m_clientId;
    std::string m_address;
    std::vector<Ref<SceneObject>> m_ownedObjects;
    std::string m_endReason;
    int m_roundTripTime = 0;
    double m_lastHeard;
    bool m_active = true;
    bool m_abrupt = false;
    bool m_authenticated = false;
    bool m_observing = false;
    bool m_local = false;
};

} // namespace pimlet
