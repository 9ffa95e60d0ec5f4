// Carries datagrams as binary WebSocket messages, each led by its channel's number, for clients that cannot use UDP.
// Its sockets are polled on the main thread.
#pragma once

#include <memory>

#include "engine/net/transports/basic_transport.h"

namespace pimlet {

class WebSocketTransport final : public BasicTransport {
public:
    using BasicTransport::StopConnection;

    WebSocketTransport();
    ~WebSocketTransport() override;

    std::string_view Name() const override { return "WebSocketTransport"; }
    bool StopConnection(int connectionId, bool immediately) override;
    std::string GetConnectionAddress(int connectionId) const override;
    void SendToServer(Channel channel, ByteSpan data) override;
    void SendToClient(Channel channel, ByteSpan data, int connectionId) override;
    void IterateIncoming(NetSide side) override;
    void IterateOutgoing(NetSide side) override;
    size_t GetMTU(Channel) const override;
    size_t GetQueuedBytes(NetSide side, int connectionId) const override;

private:
    class Peer;
    class Side;

    bool OpenServer() override;
    bool OpenClient() override;
    void CloseServer() override;
    void CloseClient() override;
    Side* SideOf(NetSide side) const { return side == NetSide::Server ? m_server.get() : m_client.get(); }

    std::unique_ptr<Side> m_server;
    std::unique_ptr<Side> m_client;
};

} // namespace pimlet
