// The client side of the Nerivo transport. It counts as started once its handshake has left, and heeds nobody but the
// server that it dialled.
#pragma once

#include "transport/adapter/common_socket.h"
#include "transport/adapter/peer_link.h"

namespace pimlet {

class ClientSocket final : public CommonSocket {
public:
    explicit ClientSocket(Nerivo& transport) : CommonSocket(transport, NetSide::Client) {}
    ~ClientSocket() { StopSocket(); }

    void StartConnection(const std::string& address, uint16_t port, nerivo::NerivoConfig config);
    bool StopConnection();

    uint16_t GetPort() const { return m_serverPort; }
    // The local address to dial from, such as one of the loopback addresses; any when empty.
    void SetSourceAddress(std::string address) { m_sourceAddress = std::move(address); }
    size_t GetQueuedBytes() const { return m_serverConnection ? m_serverConnection->QueuedBytes() : 0; }

    void SendToServer(Channel channel, ByteSpan data);
    void IterateIncoming();
    void IterateOutgoing();

private:
    bool StartSocket(const std::string& address, nerivo::NerivoConfig config);
    nerivo::Status Dial(const nerivo::EndPoint& server, nerivo::NerivoConfig config);
    void StopSocket();
    bool OnNotice(const Notice& notice, ByteSpan bytes);

    uint16_t m_serverPort = 0;
    std::string m_sourceAddress;
    std::optional<PeerLink> m_serverConnection;
    bool m_hasServerAnswered = false;
};

} // namespace pimlet
