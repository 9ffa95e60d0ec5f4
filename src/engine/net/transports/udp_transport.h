// The standard transport: UDP over IPv4, on ENet.
#pragma once

#include <memory>

#include "engine/net/transports/basic_transport.h"

namespace pimlet {

class UdpTransport final : public BasicTransport {
public:
    using BasicTransport::StopConnection;

    UdpTransport();
    ~UdpTransport() override;

    std::string_view Name() const override { return "UdpTransport"; }
    bool StopConnection(int connectionId, bool immediately) override;
    std::string GetConnectionAddress(int connectionId) const override;
    void SendToServer(Channel channel, ByteSpan data) override;
    void SendToClient(Channel channel, ByteSpan data, int connectionId) override;
    void IterateIncoming(NetSide side) override;
    void IterateOutgoing(NetSide side) override;
    size_t GetMTU(Channel) const override;
    size_t GetQueuedBytes(NetSide side, int connectionId) const override;

    // What that side's line has carried to it, with every header from IP's on. It wraps at 4 GB.
    uint32_t GetReceivedBytes(NetSide side) const;
    // And in how many datagrams.
    uint32_t GetReceivedDatagrams(NetSide side) const;

    // The address that a client sends from; empty leaves it to the system. A crowd on one machine dials from many
    // loopback addresses, so that the server sees households rather than one machine.
    void SetClientSourceAddress(std::string address) { m_clientSource = std::move(address); }

private:
    class Socket;

    bool OpenServer() override;
    bool OpenClient() override;
    void CloseServer() override;
    void CloseClient() override;
    Socket* SocketOf(NetSide side) const { return side == NetSide::Server ? m_server.get() : m_client.get(); }

    std::unique_ptr<Socket> m_server;
    std::unique_ptr<Socket> m_client;
    std::string m_clientSource;
};

} // namespace pimlet
