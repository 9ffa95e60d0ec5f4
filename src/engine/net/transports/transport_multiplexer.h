// Lets one server listen on several transports. It numbers their connections in one series, from 0, and never uses a
// number twice. It has no client side: a client speaks through one transport.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/refusal_log.h"
#include "engine/net/transports/basic_transport.h"

namespace pimlet {

class TransportMultiplexer final : public BasicTransport {
public:
    using BasicTransport::StopConnection;

    TransportMultiplexer();
    ~TransportMultiplexer() override;

    void Add(std::unique_ptr<Transport> transport);
    const Transport& At(size_t index) const;

    // Connections that one address (an IPv6 /64) may hold on all the transports together; 0 is no limit. One more is
    // sent the notice and closed, before the server hears of it. Each transport lets an address hold a few more
    // peers than this, those still connecting among them, so that the refused are told why; beyond that they are
    // dropped unanswered.
    void SetMaximumConnectionsPerAddress(int count) { m_maximumPerAddress = count; }
    static constexpr int REFUSED_PEERS_PER_ADDRESS = 4;
    // A message as the server's link frames it, which a refused client reads before it is let go.
    void SetRefusalNotice(std::vector<uint8_t> message) { m_refusalNotice = std::move(message); }

    std::string_view Name() const override { return "TransportMultiplexer"; }
    bool StopConnection(int connectionId, bool immediately) override;
    std::string GetConnectionAddress(int connectionId) const override;
    void SendToServer(Channel, ByteSpan) override {}
    void SendToClient(Channel channel, ByteSpan data, int connectionId) override;
    void IterateIncoming(NetSide side) override;
    void IterateOutgoing(NetSide side) override;
    // The smallest of its transports'.
    size_t GetMTU(Channel channel) const override;
    size_t GetQueuedBytes(NetSide side, int connectionId) const override;

private:
    class Branch;
    struct Route {
        Transport* transport;
        int connectionId;
        std::string address; // Taken at the start: the server may ask after the transport has forgotten it.
        std::string network;
    };

    bool AdmitsAnotherFrom(const std::string& network) const;
    void ForgetConnectionFrom(const std::string& network);
    void NoteRefusal(const std::string& address, const std::string& network);

    // Starts every transport or none.
    bool OpenServer() override;
    bool OpenClient() override { return false; }
    void CloseServer() override;
    void CloseClient() override {}
    const Route* FindRoute(int connectionId) const;

    // Forgets the route that FindRoute found last.
    void RoutesChanged() { m_lastRoute = nullptr; }

    std::unordered_map<int, Route> m_routes;
    // A tick asks for one client's route several times in a row.
    mutable const Route* m_lastRoute = nullptr;
    mutable int m_lastRouteId = 0;
    // Of connections that ended since the last IterateIncoming, which the server may not have heard of yet.
    std::unordered_map<int, std::string> m_endedAddresses;
    int m_nextConnectionId = 0;
    std::vector<std::unique_ptr<Branch>> m_branches;

    int m_maximumPerAddress = 0;
    std::unordered_map<std::string, int> m_countByNetwork;
    std::vector<uint8_t> m_refusalNotice;
    // A flood of refusals gets one line in a second for each address.
    RefusalLog m_refusals{LogLevel::Warning};
};

} // namespace pimlet
