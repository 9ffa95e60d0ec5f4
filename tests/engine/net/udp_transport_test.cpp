#include "engine/net/transports/udp_transport.h"

#include <map>

#include <gmock/gmock.h>

namespace pimlet {
namespace {

constexpr double FRAME = 1.0 / 30;

// One end's clock and what it heard.
struct End : TransportListener {
    double TransportTime() const override { return now; }
    void OnRemoteConnectionState(int id, RemoteConnectionState state) override {
        if (state == RemoteConnectionState::Started) ids.push_back(id);
    }
    void OnServerReceivedData(int, ByteSpan data, Channel) override { received.emplace_back(data.begin(), data.end()); }
    void OnClientReceivedData(ByteSpan data, Channel channel) override {
        (channel == Channel::Reliable ? received : unreliable).emplace_back(data.begin(), data.end());
    }

    double now = 1;
    std::vector<int> ids;
    std::vector<std::vector<uint8_t>> received, unreliable;
};

std::vector<uint8_t> Bytes(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t index = 0; index < size; ++index) bytes[index] = static_cast<uint8_t>(seed + index * 7);
    return bytes;
}

// A server and its clients on loopback, all in step on the test's clock.
class UdpTransportTest : public testing::Test {
protected:
    void SetUp() override {
        server.Initialize(serverEnd);
        server.SetPort(0);
        ASSERT_TRUE(server.StartConnection(NetSide::Server));
        server.IterateIncoming(NetSide::Server);
    }
    void TearDown() override {
        for (auto& client : clients) client->transport.StopConnection(NetSide::Client);
        server.StopConnection(NetSide::Server);
    }

    struct Client {
        UdpTransport transport;
        End end;
    };

    Client& AddClient(const std::string& source = {}) {
        Client& client = *clients.emplace_back(std::make_unique<Client>());
        client.end.now = serverEnd.now;
        client.transport.Initialize(client.end);
        client.transport.SetClientSourceAddress(source);
        client.transport.SetClientAddress("127.0.0.1");
        client.transport.SetPort(server.GetPort());
        EXPECT_TRUE(client.transport.StartConnection(NetSide::Client));
        for (int frame = 0; frame < 5 && serverEnd.ids.size() < clients.size(); ++frame) Step();
        EXPECT_EQ(serverEnd.ids.size(), clients.size());
        return client;
    }
    int IdOf(size_t client) const { return serverEnd.ids.at(client); }

    // A frame of the server, which sends what `send` queues, and then one of each client but those that are asleep.
    void Step(const std::function<void()>& send = {}, const std::vector<const Client*>& asleep = {}) {
        serverEnd.now += FRAME;
        server.IterateIncoming(NetSide::Server);
        if (send) send();
        server.IterateOutgoing(NetSide::Server);
        for (auto& client : clients) {
            client->end.now = serverEnd.now;
            if (std::ranges::find(asleep, client.get()) != asleep.end()) continue;
            client->transport.IterateIncoming(NetSide::Client);
            client->transport.IterateOutgoing(NetSide::Client);
        }
    }

    End serverEnd;
    UdpTransport server;
    std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(UdpTransportTest, AClientSendsFromTheAddressItIsGiven) {
    AddClient("127.0.0.42");
    AddClient();
    EXPECT_THAT(server.GetConnectionAddress(IdOf(0)), testing::StartsWith("127.0.0.42:"));
    EXPECT_THAT(server.GetConnectionAddress(IdOf(1)), testing::StartsWith("127.0.0.1:"));
}

TEST_F(UdpTransportTest, AnAcknowledgementAFrameLateDoesNotHaveAPacketSentTwice) {
    Client& ann = AddClient();
    const auto sendOne = [&] { server.SendToClient(Channel::Reliable, Bytes(200, 1), IdOf(0)); };
    // Round trips of exactly one frame, for long enough that ENet's estimate has next to no variance left.
    for (int frame = 0; frame < 150; ++frame) Step(sendOne);
    const auto bytesOver = [&](const std::function<bool(int)>& asleep) {
        const uint32_t start = ann.transport.GetReceivedBytes(NetSide::Client);
        for (int frame = 0; frame < 124; ++frame) {
            Step(sendOne, asleep(frame) ? std::vector<const Client*>{&ann} : std::vector<const Client*>{});
        }
        Step();
        return static_cast<int>(ann.transport.GetReceivedBytes(NetSide::Client) - start);
    };
    const int awake = bytesOver([](int) { return false; });
    // Now and then the client misses a frame, so that its acknowledgements come a frame later than usual.
    const int drowsy = bytesOver([](int frame) { return frame % 31 == 30; });
    EXPECT_NEAR(drowsy, awake, 100) << "nothing came twice";
    EXPECT_EQ(ann.end.received.size(), 150u + 124 + 124);
}

// A frame that starts late reads the acknowledgements that waited for it before it decides what went unacknowledged:
// a server or a client held up for a second sends nothing twice, neither then nor in the frames after, when what it
// sent late has its acknowledgement, and is straight back to what it had in flight.
TEST_F(UdpTransportTest, AnEndHeldUpSendsNothingAgainThatArrivedMeanwhile) {
    Client& ann = AddClient();
    for (const NetSide held : {NetSide::Server, NetSide::Client}) {
        const bool server = held == NetSide::Server;
        const auto sendTen = [&] {
            for (uint8_t message = 0; message < 10; ++message) {
                server ? this->server.SendToClient(Channel::Reliable, Bytes(200, message), IdOf(0))
                       : ann.transport.SendToServer(Channel::Reliable, Bytes(200, message));
            }
        };
        const auto over = [&](int frames) {
            UdpTransport& receiver = server ? ann.transport : this->server;
            const NetSide receiving = server ? NetSide::Client : NetSide::Server;
            // The most that came in any one frame: a frame's ten, and anything sent twice on top.
            int most = 0;
            for (int frame = 0; frame < frames; ++frame) {
                const uint32_t start = receiver.GetReceivedBytes(receiving);
                Step(sendTen);
                most = std::max(most, static_cast<int>(receiver.GetReceivedBytes(receiving) - start));
            }
            const size_t inFlight = server ? this->server.GetQueuedBytes(NetSide::Server, IdOf(0))
                                           : ann.transport.GetQueuedBytes(NetSide::Client, 0);
            return std::pair{most, inFlight};
        };
        for (int frame = 0; frame < 60; ++frame) Step(sendTen);
        const auto [onTime, inFlight] = over(5);

        // The other end goes on reading and acknowledging meanwhile.
        for (int frame = 0; frame < 30; ++frame) {
            if (!server) {
                Step({}, {&ann});
                continue;
            }
            ann.end.now += FRAME;
            ann.transport.IterateIncoming(NetSide::Client);
            ann.transport.IterateOutgoing(NetSide::Client);
        }
        serverEnd.now = ann.end.now;
        const auto [late, inFlightAfter] = over(5);
        EXPECT_NEAR(late, onTime, 100) << (server ? "server" : "client") << ": nothing came twice";
        EXPECT_EQ(inFlightAfter, inFlight) << (server ? "server" : "client");
    }
    Step();
    EXPECT_EQ(ann.end.received.size(), 10u * (60 + 5 + 5));
    EXPECT_EQ(serverEnd.received.size(), 10u * (60 + 5 + 5));
}

TEST_F(UdpTransportTest, EachClientGetsItsOwnInOrderHoweverTheSendsInterleave) {
    for (int client = 0; client < 3; ++client) AddClient();
    // As a tick sends: one client's datagrams after another's. Then all mixed up.
    std::map<int, std::vector<std::vector<uint8_t>>> reliable, unreliable;
    const auto send = [&](size_t client, Channel channel, size_t size) {
        std::vector<uint8_t> bytes = Bytes(size, static_cast<uint8_t>(reliable[client].size() + 40 * client));
        server.SendToClient(channel, bytes, IdOf(client));
        (channel == Channel::Reliable ? reliable : unreliable)[client].push_back(std::move(bytes));
    };
    Step([&] {
        for (size_t client = 0; client < 3; ++client) {
            for (int message = 0; message < 5; ++message) send(client, Channel::Reliable, 1300);
            send(client, Channel::Unreliable, 900);
            send(client, Channel::Unreliable, 1200);
        }
    });
    Step([&] {
        for (size_t round = 0; round < 12; ++round) {
            send(round % 3, Channel::Reliable, 100 + 97 * round);
            send((round + 1) % 3, Channel::Unreliable, 50 + 31 * round);
        }
    });
    for (int frame = 0; frame < 3; ++frame) Step();

    for (size_t client = 0; client < 3; ++client) {
        EXPECT_EQ(clients[client]->end.received, reliable[client]) << client;
        EXPECT_EQ(clients[client]->end.unreliable, unreliable[client]) << client;
    }
}

// What a tick gives a client takes as few datagrams as ENet's 1,400 bytes allow, whatever the order it was queued in.
TEST_F(UdpTransportTest, AClientsTickTakesAsFewDatagramsAsItsSizeAllows) {
    struct Case {
        std::vector<size_t> reliable, unreliable;
        uint32_t datagrams;
    };
    const Case cases[] = {
        {{100}, {1300, 250}, 2}, // A crowd's tick: some reliable bytes, a full message of poses and the rest.
        {{60, 40}, {1300, 200}, 2}, {{100}, {200, 300}, 1}, {{1300}, {1300}, 2}, {{}, {1300, 250}, 2},
    };
    Client& ann = AddClient();
    for (int frame = 0; frame < 10; ++frame) Step();
    for (const Case& test : cases) {
        // ENet pings a peer twice a second, in a datagram of its own, so each case gets three ticks.
        uint32_t fewest = UINT32_MAX;
        for (int tick = 0; tick < 3; ++tick) {
            const uint32_t before = ann.transport.GetReceivedDatagrams(NetSide::Client);
            Step([&] {
                for (const size_t size : test.reliable) server.SendToClient(Channel::Reliable, Bytes(size, 1), IdOf(0));
                for (const size_t size : test.unreliable)
                    server.SendToClient(Channel::Unreliable, Bytes(size, 2), IdOf(0));
            });
            fewest = std::min(fewest, ann.transport.GetReceivedDatagrams(NetSide::Client) - before);
        }
        EXPECT_EQ(fewest, test.datagrams)
            << test.reliable.size() << " reliable, " << test.unreliable.front() << " first";
    }
}

TEST_F(UdpTransportTest, WhatIsSentToAClientThatLeftMidTickReachesNobodyNotEvenTheNewcomerInItsSlot) {
    for (int client = 0; client < 3; ++client) AddClient();
    const int leaver = IdOf(1);
    const std::vector<uint8_t> parting = Bytes(300, 9), late = Bytes(400, 77), own = Bytes(500, 3);
    Step([&] {
        for (const int id : {IdOf(0), IdOf(2), leaver}) server.SendToClient(Channel::Reliable, parting, id);
        server.StopConnection(leaver, true);
        server.SendToClient(Channel::Reliable, late, leaver);
    });
    // ENet gives the newcomer the first free slot, the leaver's; nobody is sent anything before it arrives.
    Client& newcomer = AddClient();
    Step([&] {
        server.SendToClient(Channel::Reliable, late, leaver);
        for (const int id : {IdOf(0), IdOf(2), IdOf(3)}) server.SendToClient(Channel::Reliable, own, id);
        server.SendToClient(Channel::Unreliable, late, leaver);
    });
    for (int frame = 0; frame < 3; ++frame) Step();

    const std::vector<std::vector<uint8_t>> both = {parting, own};
    EXPECT_EQ(clients[0]->end.received, both);
    EXPECT_EQ(clients[2]->end.received, both);
    EXPECT_THAT(clients[1]->end.received, testing::Each(testing::Ne(late)));
    EXPECT_EQ(newcomer.end.received, std::vector<std::vector<uint8_t>>{own});
    EXPECT_TRUE(newcomer.end.unreliable.empty());
}

} // namespace
} // namespace pimlet
