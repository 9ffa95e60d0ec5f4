/*
 * Checks that the multiplexer counts connections per address over its transports together and
 * refuses those beyond the limit. Arrive and Leave on a fake listener queue an event, and the
 * multiplexer's IterateIncoming lets the listener report it. The multiplexer then either passes it
 * on to Server, which notes the id, or closes the connection through StopConnection, which lands
 * in stopped. The transports must be added, the multiplexer initialised and the server side
 * started before the first event is pumped.
 */
#include "engine/net/transports/transport_multiplexer.h"

#include <gmock/gmock.h>

#include "engine/net/transports/basic_transport.h"

namespace pimlet {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A listener whose peers arrive and leave when the test says, from the addresses that it names.
class FakeListener final : public BasicTransport {
public:
    void Arrive(int id, std::string address) { m_arrivals.emplace_back(id, std::move(address)); }
    void Leave(int id) { m_departures.push_back(id); }

    // The ids that the listener was told to close, in order. A peer that leaves by itself is not
    // among them.
    std::vector<int> stopped;

private:
    using BasicTransport::StopConnection;
    std::string_view Name() const override { return "Fake"; }
    bool OpenServer() override { return true; }
    bool OpenClient() override { return false; }
    void CloseServer() override {}
    void CloseClient() override {}
    // Reports no end by itself; a test that wants the end of a refused connection to come in calls
    // Leave as well.
    bool StopConnection(int id, bool) override {
        stopped.push_back(id);
        m_addresses.erase(id);
        return true;
    }
    std::string GetConnectionAddress(int id) const override {
        const auto found = m_addresses.find(id);
        return found == m_addresses.end() ? std::string() : found->second;
    }
    void SendToServer(Channel, ByteSpan) override {}
    void SendToClient(Channel, ByteSpan, int) override {}
    void IterateIncoming(NetSide) override {
        // The exchange empties the queue before the loop begins, so the loop runs over a list of
        // its own whatever the handlers do.
        for (auto& [id, address] : std::exchange(m_arrivals, {})) {
            // Stored before the report, so that the address can be looked up while the arrival is
            // being handled.
            m_addresses[id] = address;
            HandleRemoteConnectionState(id, RemoteConnectionState::Started);
        }
        for (const int id : std::exchange(m_departures, {})) {
            // Gone before the end is reported, so whoever keeps count by address must have
            // remembered it since the arrival.
            m_addresses.erase(id);
            HandleRemoteConnectionState(id, RemoteConnectionState::Stopped);
        }
    }
    void IterateOutgoing(NetSide) override {}
    size_t GetMTU(Channel) const override { return 1200; }
    size_t GetQueuedBytes(NetSide, int) const override { return 0; }

    std::vector<std::pair<int, std::string>> m_arrivals;
    std::vector<int> m_departures;
    std::map<int, std::string> m_addresses;
};

struct Server : TransportListener {
    double TransportTime() const override { return 0; }
    void OnRemoteConnectionState(int id, RemoteConnectionState state) override {
        (state == RemoteConnectionState::Started ? started : ended).push_back(id);
    }

    std::vector<int> started, ended;
};

TEST(TransportMultiplexer, OneAddressHoldsItsLimitOverAllTransportsTogether) {
    Server server;
    TransportMultiplexer multiplexer;
    auto datagrams = std::make_unique<FakeListener>(), webSockets = std::make_unique<FakeListener>();
    // Taken before the pointers are moved away. The listeners themselves stay where they are, so
    // the test can still reach them.
    FakeListener &udp = *datagrams, &ws = *webSockets;
    multiplexer.Add(std::move(datagrams));
    multiplexer.Add(std::move(webSockets));
    multiplexer.Initialize(server);
    multiplexer.SetMaximumConnectionsPerAddress(3);
    ASSERT_TRUE(multiplexer.StartConnection(NetSide::Server));

    // Two ports of one machine, then one more over the other transport: full. A neighbour on the same IPv6 /64 is
    // one household with it; another address is nobody's business.
    udp.Arrive(1, "10.0.0.1:5000");
    udp.Arrive(2, "10.0.0.1:5001");
    ws.Arrive(1, "10.0.0.1:6000");
    ws.Arrive(2, "10.0.0.1:6001");
    udp.Arrive(3, "10.0.0.2:5000");
    udp.Arrive(4, "[2001:db8:0:1::a]:5000");
    udp.Arrive(5, "[2001:db8:0:1::b]:5000");
    ws.Arrive(3, "[2001:db8:0:1::c]:5000");
    ws.Arrive(4, "[2001:db8:0:1::d]:5000");
    multiplexer.IterateIncoming(NetSide::Server);
    EXPECT_EQ(server.started.size(), 7u);
    EXPECT_THAT(udp.stopped, IsEmpty());
    EXPECT_THAT(ws.stopped, ElementsAre(2, 4)) << "closed before the server heard of them";

    // A place that is given back can be taken again, and a refused connection's end is nobody's news.
    udp.Leave(1);
    ws.Leave(2);
    multiplexer.IterateIncoming(NetSide::Server);
    // Two connections end, but the server had never heard of the refused one, so it is told of
    // one.
    EXPECT_EQ(server.ended.size(), 1u);
    ws.Arrive(5, "10.0.0.1:6002");
    ws.Arrive(6, "10.0.0.1:6003");
    multiplexer.IterateIncoming(NetSide::Server);
    // The leaver freed a single place at 10.0.0.1. Connection 5 takes it, making 7 + 1 = 8, and 6
    // is refused; the end of the refused connection must not have freed a second place.
    EXPECT_EQ(server.started.size(), 8u);
    EXPECT_THAT(ws.stopped, ElementsAre(2, 4, 6));
}

TEST(TransportMultiplexer, NoLimitLetsEveryoneIn) {
    Server server;
    TransportMultiplexer multiplexer;
    auto listener = std::make_unique<FakeListener>();
    FakeListener& udp = *listener;
    multiplexer.Add(std::move(listener));
    multiplexer.Initialize(server);
    ASSERT_TRUE(multiplexer.StartConnection(NetSide::Server));
    // A hundred ports of one address, with SetMaximumConnectionsPerAddress never called: unless
    // told otherwise, the multiplexer sets no limit.
    for (int id = 0; id < 100; ++id) udp.Arrive(id, "127.0.0.1:" + std::to_string(1024 + id));
    multiplexer.IterateIncoming(NetSide::Server);
    EXPECT_EQ(server.started.size(), 100u);
}

} // namespace
} // namespace pimlet
