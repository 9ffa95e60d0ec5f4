// Wraps a client's transport in a bad line, for tests: it delays, loses and reorders datagrams in both directions.
// A reliable datagram keeps its place in the order; losing one costs a round trip, as sending it again would.
#pragma once

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/net/network_settings.h"
#include "engine/net/transports/basic_transport.h"

namespace pimlet {

class LinkSimulator final : public BasicTransport, private TransportListener {
public:
    using BasicTransport::StopConnection;

    LinkSimulator(std::unique_ptr<Transport> inner, LinkConditions conditions);

    std::string_view Name() const override { return m_inner->Name(); }
    bool StopConnection(int, bool) override { return false; }
    std::string GetConnectionAddress(int) const override { return {}; }
    void SendToServer(Channel channel, ByteSpan data) override { Delay(m_outgoing, channel, data); }
    void SendToClient(Channel, ByteSpan, int) override {}
    void IterateIncoming(NetSide side) override;
    void IterateOutgoing(NetSide side) override;
    size_t GetMTU(Channel channel) const override { return m_inner->GetMTU(channel); }
    size_t GetQueuedBytes(NetSide side, int id) const override { return m_inner->GetQueuedBytes(side, id); }

private:
    struct Datagram {
        Channel channel;
        std::vector<uint8_t> bytes;
    };
    struct Direction {
        std::multimap<double, Datagram> byArrival;
        double lastReliableArrival = 0;
    };

    bool OpenServer() override { return false; }
    bool OpenClient() override;
    void CloseServer() override {}
    void CloseClient() override;

    void OnClientConnectionState(LocalConnectionState state) override;
    void OnClientReceivedData(ByteSpan data, Channel channel) override { Delay(m_incoming, channel, data); }
    double TransportTime() const override { return Now(); }

    void Delay(Direction& direction, Channel channel, ByteSpan data);
    void SendUntil(double time);

    LinkConditions m_conditions;
    std::mt19937 m_random;
    Direction m_incoming;
    Direction m_outgoing;
    std::unique_ptr<Transport> m_inner;
};

} // namespace pimlet
