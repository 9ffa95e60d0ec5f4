// Connects a client to a server in the same process, through queues. It carries the offline game, and lets a test run
// a server and any number of clients without sockets. Its ports are its own, not the operating system's.
#pragma once

#include <map>
#include <memory>

#include "engine/net/transports/basic_transport.h"

namespace pimlet {

class InProcessTransport final : public BasicTransport {
public:
    using BasicTransport::StopConnection;

    ~InProcessTransport() override;

    std::string_view Name() const override { return "InProcessTransport"; }
    bool StopConnection(int connectionId, bool immediately) override;
    std::string GetConnectionAddress(int) const override { return "in-process"; }
    void SendToServer(Channel channel, ByteSpan data) override;
    void SendToClient(Channel channel, ByteSpan data, int connectionId) override;
    void IterateIncoming(NetSide side) override;
    void IterateOutgoing(NetSide) override {}
    size_t GetMTU(Channel) const override { return 1200; }
    size_t GetQueuedBytes(NetSide side, int connectionId) const override;

private:
    struct Link;

    bool OpenServer() override;
    bool OpenClient() override;
    void CloseServer() override;
    void CloseClient() override;
    void ReceiveOnServer();
    void ReceiveOnClient();

    std::map<int, std::shared_ptr<Link>> m_clients;
    int m_nextConnectionId = 0;
    std::shared_ptr<Link> m_linkToServer;
};

} // namespace pimlet
