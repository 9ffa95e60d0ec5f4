#include "transport/adapter/nerivo.h"

#include <gmock/gmock.h>

#include "engine/base/enum_names.h"
#include "engine/base/log.h"
#include "transport/support/simulated_network.h"

namespace pimlet {
namespace {

using namespace nerivo::test;
using nerivo::PacketType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const nerivo::EndPoint SERVER = At("10.0.0.1", DEFAULT_PORT);
const nerivo::EndPoint CLIENT = At("10.0.0.2", 50000);
const nerivo::EndPoint STRANGER = At("10.0.0.66", 666);

// One side of the transport, and a record of what it has told the framework.
struct Side : TransportListener {
    Side(SimulatedNetwork& network, NetSide role, const std::string& host)
        : side(role), transport({}, [&network, host] { return network.MakeLoop(host); }) {
        transport.Initialize(*this);
        transport.SetClientAddress("10.0.0.1");
    }
    virtual ~Side() = default;

    void OnServerConnectionState(LocalConnectionState state) override { story.emplace_back(EnumName(state)); }
    void OnClientConnectionState(LocalConnectionState state) override { story.emplace_back(EnumName(state)); }
    void OnRemoteConnectionState(int id, RemoteConnectionState state) override {
        story.push_back(fmt::format("{} {}", id, state == RemoteConnectionState::Started ? "joined" : "left"));
    }
    void OnServerReceivedData(int, ByteSpan data, Channel channel) override { OnClientReceivedData(data, channel); }
    void OnClientReceivedData(ByteSpan data, Channel channel) override {
        received.emplace_back(data.begin(), data.end());
        if (data.size() == 1) story.push_back(fmt::format("{:c} on {}", char(data[0]), int(channel)));
    }
    double TransportTime() const override { return 0; }

    std::vector<std::string> TakeStory() { return std::exchange(story, {}); }

    NetSide side;
    std::vector<std::string> story;
    std::vector<Bytes> received;
    Nerivo transport;
};

struct Adapter : testing::Test {
    Adapter() {
        Log::Redirect([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    ~Adapter() override { Log::Redirect({}); }

    void Connect() {
        ASSERT_TRUE(server.transport.StartConnection(NetSide::Server));
        ASSERT_TRUE(client.transport.StartConnection(NetSide::Client));
        Run(66);
        ASSERT_THAT(server.TakeStory(), ElementsAre("Starting", "Started", "0 joined"));
        ASSERT_THAT(client.TakeStory(), ElementsAre("Starting", "Started"));
    }

    void Run(int milliseconds) {
        for (constexpr int TICK = 33; milliseconds > 0; milliseconds -= TICK) {
            for (Side* each : {&server, &client, &second}) each->transport.IterateOutgoing(each->side);
            network.Advance(TICK);
            for (Side* each : {&server, &client, &second}) each->transport.IterateIncoming(each->side);
        }
    }

    void LoseTheNextDatagram() {
        network.router = [isFirst = true](const Datagram&) mutable { return !std::exchange(isFirst, false); };
    }

    SimulatedNetwork network;
    std::vector<std::string> log;
    Side server{network, NetSide::Server, "10.0.0.1"};
    Side client{network, NetSide::Client, "10.0.0.2"};
    Side second{network, NetSide::Client, "10.0.0.3"};
};

// A crowd on one machine dials from loopback addresses of its own, as households would, and the server sees each.
TEST_F(Adapter, DialsFromTheSourceAddressThatItIsGiven) {
    client.transport.SetClientSourceAddress("10.0.0.9");
    second.transport.SetClientSourceAddress("not an address");
    Connect();
    EXPECT_THAT(server.transport.GetConnectionAddress(0), testing::StartsWith("10.0.0.9:"));
    EXPECT_FALSE(second.transport.StartConnection(NetSide::Client));
}

TEST_F(Adapter, CarriesBothChannelsToOneClientOrAll) {
    client.transport.SendToServer(Channel::Reliable, Bytes{'x'}); // Not started: dropped.
    Connect();
    second.transport.StartConnection(NetSide::Client);
    second.transport.SendToServer(Channel::Unreliable, Bytes{'a'});
    Run(33);
    server.transport.SendToClient(Channel{3}, Bytes{'b'}, 0);
    server.transport.SendToClient(Channel::Unreliable, Bytes{'c'}, -1);
    Run(33);

    EXPECT_THAT(server.story, ElementsAre("1 joined", "a on 1"));
    EXPECT_THAT(client.story, ElementsAre("b on 0", "c on 1"));
    EXPECT_THAT(second.story, ElementsAre("Starting", "Started", "c on 1"));
    EXPECT_EQ(server.transport.GetConnectionAddress(0), "10.0.0.2:50000");
    EXPECT_EQ(server.transport.GetConnectionState(1), RemoteConnectionState::Started);
    EXPECT_EQ(server.transport.GetConnectionAddress(2), "");
    EXPECT_THAT(log, ElementsAre("[Network] Channel 3 is out of range. Defaulting to reliable.",
                                 "[Network] Connection Id 2 was not found."));
}

TEST_F(Adapter, AThousandFullMessagesInOneTickSurviveTheLossOfTheFirst) {
    Connect();
    const size_t size = server.transport.GetMTU(Channel::Reliable);
    ASSERT_EQ(size, 1197u);
    LoseTheNextDatagram();
    for (uint32_t i = 0; i < 1000; ++i) server.transport.SendToClient(Channel::Reliable, Numbered(i, size), 0);
    EXPECT_EQ(server.transport.GetQueuedBytes(NetSide::Server, 0), 1000 * size);
    Run(4000);

    ASSERT_EQ(client.received.size(), 1000u);
    for (uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(client.received[i], Numbered(i, size));
    EXPECT_EQ(network.SentOfType(PacketType::Reliable, SERVER).size(), 1001u);
    EXPECT_LT(network.BusiestSecond(SERVER), 450u);
    EXPECT_LT(network.BusiestSecond(CLIENT), 450u);
    EXPECT_EQ(server.transport.GetQueuedBytes(NetSide::Server, 0), 0u);
    EXPECT_THAT(server.story, IsEmpty());
    EXPECT_THAT(client.story, IsEmpty());
}

TEST_F(Adapter, ARefusedMessageIsLoggedAndAHopelessBacklogDisconnects) {
    Connect();
    server.transport.SendToClient(Channel::Reliable, Bytes(1198), 0);
    server.transport.SendToClient(Channel::Reliable, Bytes{'a'}, 0);
    Run(33);
    EXPECT_THAT(client.TakeStory(), ElementsAre("a on 0"));

    for (int i = 0; i < 4000; ++i) server.transport.SendToClient(Channel::Reliable, Bytes(1197), 0);
    Run(33);
    EXPECT_THAT(log, ElementsAre(HasSubstr("Payload (1198 bytes) exceeds"), HasSubstr("Disconnecting 10.0.0.2:50000")));
    EXPECT_THAT(server.story, ElementsAre("0 left"));
    EXPECT_THAT(client.story, ElementsAre("Stopping", "Stopped"));
}

TEST_F(Adapter, AKicksNoticeArrivesBeforeTheCloseEvenIfItIsLostOnce) {
    Connect();
    LoseTheNextDatagram();
    server.transport.SendToClient(Channel::Reliable, Bytes{'k'}, 0);
    EXPECT_TRUE(server.transport.StopConnection(0, true));
    client.transport.SendToServer(Channel::Reliable, Bytes{'x'});
    Run(33);

    network.Advance(400); // The client's frame is slow, and finds the notice and the close together.
    server.transport.IterateOutgoing(NetSide::Server);
    network.Advance(5);
    Run(33);
    EXPECT_THAT(client.story, ElementsAre("k on 0", "Stopping", "Stopped"));
    EXPECT_THAT(server.story, ElementsAre("0 left"));
}

TEST_F(Adapter, AStrangersDatagramsChangeNothingOnAClient) {
    Connect();
    for (const Bytes& datagram :
         {Bytes{3, 1, 2, 3, 4}, {0, 'x'}, {1, 0, 0, 'x'}, {5}, {2}, {99}, {3, 1}, Bytes(2000)}) {
        network.Send(STRANGER, CLIENT, datagram);
    }
    server.transport.SendToClient(Channel::Reliable, Bytes{'a'}, 0);
    Run(20'000);
    EXPECT_THAT(client.story, ElementsAre("a on 0"));
    // The first datagram that it cannot read has it banned, and everything after that is refused unread.
    EXPECT_THAT(log, ElementsAre("[Network] Nerivo banned 10.0.0.66:666 until the client stops: Malformed (Header "
                                 "parse failure)"));
    for (const Datagram& datagram : network.sent) EXPECT_NE(datagram.to, STRANGER);
}

// Each forged from an address of its own, so that every one earns a ban of its own.
TEST_F(Adapter, AStormOfBansIsCountedRatherThanLoggedLineByLine) {
    Connect();
    const auto forge = [&](int first, int count) {
        for (int i = first; i < first + count; ++i) network.Send(At(fmt::format("10.1.0.{}", i), 666), SERVER, {2});
        Run(33);
    };
    const auto bans = [&] {
        return std::ranges::count_if(log,
                                     [](const std::string& line) { return line.find("banned 10.1.") != line.npos; });
    };
    forge(1, 50);
    EXPECT_EQ(bans(), 20);
    EXPECT_EQ(log.back(),
              "[Network] Nerivo banned 10.1.0.20:666 until the server stops: Malformed (Header parse failure)");

    Run(60'000);
    forge(51, 1);
    EXPECT_THAT(
        std::vector(log.end() - 2, log.end()),
        ElementsAre("[Network] Nerivo banned or dropped 30 more, too many to name, in the minute of the last 20 named",
                    "[Network] Nerivo banned 10.1.0.51:666 until the server stops: Malformed (Header parse "
                    "failure)"));
    forge(52, 30);
    log.clear();
    EXPECT_TRUE(server.transport.StopConnection(NetSide::Server));
    EXPECT_THAT(
        log, ElementsAre(
                 "[Network] Nerivo banned or dropped 11 more, too many to name, in the minute of the last 20 named"));
    EXPECT_THAT(client.story, IsEmpty());
}

// A forged disconnect ends a session as surely as a real one, so each is logged with the address that it came from.
TEST_F(Adapter, EveryDisconnectThatADatagramAsksForIsLogged) {
    Connect();
    network.Send(CLIENT, SERVER, {5});
    Run(33);
    EXPECT_TRUE(client.transport.StopConnection(NetSide::Client));
    client.transport.StartConnection(NetSide::Client);
    Run(66);
    EXPECT_TRUE(client.transport.StopConnection(NetSide::Client));
    Run(33);
    EXPECT_THAT(server.TakeStory(), ElementsAre("0 left", "1 joined", "1 left"));
    EXPECT_THAT(log, ElementsAre("[Network] Nerivo closed 10.0.0.2:50000: it asked to disconnect",
                                 "[Network] Nerivo closed 10.0.0.2:50001: it asked to disconnect"));

    log.clear(); // The two above count towards the twenty of the minute.
    for (int i = 0; i < 25; ++i) network.Send(At(fmt::format("10.1.0.{}", i), 666), SERVER, {3, 1, 2, 3, 4});
    Run(33);
    for (int i = 0; i < 25; ++i) network.Send(At(fmt::format("10.1.0.{}", i), 666), SERVER, {5});
    Run(33);
    EXPECT_TRUE(server.transport.StopConnection(NetSide::Server));
    EXPECT_EQ(std::ranges::count_if(log, [](const std::string& line) { return line.ends_with("asked to disconnect"); }),
              18);
    EXPECT_EQ(log.back(), "[Network] Nerivo let 7 more leave, too many to name, in the minute of the last 20 named");
}

TEST_F(Adapter, ADuplicatedAnswerIsIgnoredAndAFreshHandshakeIsANewClient) {
    Connect();
    network.Send(SERVER, CLIENT, network.SentOfType(PacketType::Handshake, SERVER).at(0).bytes);
    Run(33);
    EXPECT_THAT(client.story, IsEmpty());

    network.Send(CLIENT, SERVER, {3, 9, 9, 9, 9});
    Run(33);
    EXPECT_THAT(server.story, ElementsAre("0 left", "1 joined"));
}

TEST_F(Adapter, StoppingTellsThePeerAndNothingReachesTheNextStart) {
    Connect();
    client.transport.SendToServer(Channel::Reliable, Bytes{'a'});
    EXPECT_TRUE(client.transport.StopConnection(NetSide::Client));
    EXPECT_FALSE(client.transport.StopConnection(NetSide::Client));
    client.transport.StartConnection(NetSide::Client);
    Run(33);
    EXPECT_THAT(server.TakeStory(), ElementsAre("a on 0", "0 left", "1 joined"));
    EXPECT_THAT(client.TakeStory(), ElementsAre("Stopping", "Stopped", "Starting", "Started"));

    server.transport.StartConnection(NetSide::Server);
    second.transport.StartConnection(NetSide::Client);
    Run(33);
    EXPECT_THAT(server.story, ElementsAre("Stopping", "Stopped", "Starting", "Started", "0 joined"));
    EXPECT_THAT(client.story, ElementsAre("Stopping", "Stopped"));
}

TEST_F(Adapter, AClientThatFindsTheServerFullTimesOut) {
    EXPECT_EQ(server.transport.GetMaximumClients(), 0);
    server.transport.SetMaximumClients(1);
    EXPECT_EQ(server.transport.GetMaximumClients(), 1);
    Connect();
    second.transport.SetTimeout(2.5f, NetSide::Client);
    second.transport.StartConnection(NetSide::Client);
    Run(2400);
    EXPECT_EQ(second.transport.GetConnectionState(NetSide::Client), LocalConnectionState::Started);
    Run(200);
    EXPECT_THAT(second.story, ElementsAre("Starting", "Started", "Stopping", "Stopped"));
    EXPECT_THAT(server.story, IsEmpty());
}

TEST_F(Adapter, AnyTimeOutIsClampedToWhatFits) {
    const std::pair<float, float> cases[] = {{2.5f, 2.5f}, {-3, 0}, {NAN, 0}, {1e30f, 4294967.296f}};
    for (const auto& [given, kept] : cases) {
        server.transport.SetTimeout(given, NetSide::Server);
        EXPECT_FLOAT_EQ(server.transport.GetTimeout(NetSide::Client), kept);
    }
}

TEST_F(Adapter, AnIpv6AddressAloneBindsNoIpv4Interface) {
    server.transport.SetServerBindAddress("fd00::1", AddressType::IPv6);
    ASSERT_TRUE(server.transport.StartConnection(NetSide::Server));
    ASSERT_TRUE(client.transport.StartConnection(NetSide::Client)); // To 10.0.0.1.
    second.transport.SetClientAddress("fd00::1");
    ASSERT_TRUE(second.transport.StartConnection(NetSide::Client));
    Run(66);
    EXPECT_THAT(server.story, ElementsAre("Starting", "Started", "0 joined")); // The second, not the first.
}

TEST_F(Adapter, AFailedStartSaysWhyAndEndsStopped) {
    Connect();
    for (const char* address : {"abc", "10.0.0.1"}) {
        second.transport.SetServerBindAddress(address, AddressType::IPv4);
        EXPECT_FALSE(second.transport.StartConnection(NetSide::Server));
        EXPECT_THAT(second.TakeStory(), ElementsAre("Starting", "Stopped"));
    }
    second.transport.SetClientAddress(""); // Fails without asking a name server.
    EXPECT_FALSE(second.transport.StartConnection(NetSide::Client));
    EXPECT_THAT(second.story, ElementsAre("Starting", "Stopped"));
    EXPECT_THAT(log,
                ElementsAre(HasSubstr("IPv4 bind address abc failed to parse."), HasSubstr("BindFailed: 10.0.0.1:7770"),
                            "[Network] Server failed to start: Failed to bind any configured endpoints.",
                            "[Network] Could not resolve server address: ."));
}

} // namespace
} // namespace pimlet
