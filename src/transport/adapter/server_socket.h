// The server side of the Nerivo transport. It numbers the library's connections for the framework, from 0 at every
// start.
#pragma once

#include <map>

#include "transport/adapter/common_socket.h"
#include "transport/adapter/peer_link.h"

namespace pimlet {

// The two maps are each other's inverse and must change together: one finds the id for a notice's
// connection, the other the link for an id. OnEstablished adds to both, OnClosed erases from both,
// and OnPacket relies on it when it looks up the link with at().
class ServerSocket final : public CommonSocket {
public:
    // Ids count up from 0, so this value cannot be a client's.
    static constexpr int EVERY_CONNECTION = -1;

    explicit ServerSocket(Nerivo& transport) : CommonSocket(transport, NetSide::Server) {}
    // The peers must be disconnected here: the links are members of this class and are gone by the
    // time the base's destructor runs.
    ~ServerSocket() { StopSocket(); }

    void StartConnection(uint16_t port, int maximumClients, const std::string& ipv4BindAddress,
                         const std::string& ipv6BindAddress, nerivo::NerivoConfig config);
    bool StopConnection();
    bool StopConnection(int connectionId);

    uint16_t GetPort() const { return m_port; }
    RemoteConnectionState GetRemoteConnectionState(int connectionId) const;
    std::string GetConnectionAddress(int connectionId) const;
    size_t GetQueuedBytes(int connectionId) const;

    void SendToClient(Channel channel, ByteSpan data, int connectionId);
    void IterateIncoming();
    void IterateOutgoing();

private:
    bool StartSocket(const std::string& ipv4BindAddress, const std::string& ipv6BindAddress,
                     nerivo::NerivoConfig config);
    void StopSocket();
    void OnNotice(const Notice& notice, ByteSpan bytes);
    void OnEstablished(const nerivo::ConnectionPtr& connection);
    void OnClosed(const nerivo::NerivoConnection& connection);
    void OnPacket(const Notice& notice, ByteSpan data);

    // The port asked for, then the bound one once the start succeeds. Stopping does not reset it.
    uint16_t m_port = 0;
    int m_nextConnectionId = 0;
    std::unordered_map<const nerivo::NerivoConnection*, int> m_connectionToId;
    std::map<int, PeerLink> m_idToConnection;
};

} // namespace pimlet
