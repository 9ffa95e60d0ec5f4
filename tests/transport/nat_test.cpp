#include "transport/support/simulated_peer.h"

namespace nerivo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum PacketType;

const NerivoConfig FULL_CONE = {.NatTraversal = {.Mode = NatTraversalMode::FullCone}};

// Lets nothing in until the host behind it has sent something out, and from then on lets anybody in.
struct FullConeNat {
    EndPoint inside;
    EndPoint outside;
    bool isMapped = false;

    void Outward(Datagram& datagram) {
        if (datagram.from != inside) return;
        datagram.from = outside;
        isMapped = true;
    }

    bool Inward(Datagram& datagram) const {
        if (datagram.to == inside) return false;
        if (datagram.to != outside) return true;
        datagram.to = inside;
        return isMapped;
    }
};

struct Nat : testing::Test {
    void PutBothBehindTranslators() {
        network.router = [this](Datagram& datagram) {
            clientNat.Outward(datagram);
            serverNat.Outward(datagram);
            return clientNat.Inward(datagram) && serverNat.Inward(datagram);
        };
    }

    // What the server sends in answer, if anything.
    Bytes Ask(const EndPoint& from, Bytes datagram) {
        network.Send(from, SERVER, std::move(datagram));
        const size_t before = network.sent.size();
        network.Advance(1);
        return network.sent.size() > before ? network.sent.back().bytes : Bytes();
    }

    SimulatedNetwork network;
    FullConeNat clientNat{CLIENT, At("198.51.100.2", 61002)};
    FullConeNat serverNat{SERVER, At("203.0.113.1", 61001)};
    Peer server{network, SERVER, FULL_CONE};
    Peer client{network, CLIENT, FULL_CONE};
};

TEST_F(Nat, PunchingGetsThroughOnceTheFarSideHasAMapping) {
    PutBothBehindTranslators();
    client.Dial(serverNat.outside);
    network.Advance(800);
    EXPECT_TRUE(server.manager.SendRawAsync(STRANGER, Bytes{4}));
    network.Advance(3000);
    EXPECT_THAT(network.TimesOf(Handshake, CLIENT), ElementsAre(0, 500, 700, 900));
    EXPECT_THAT(client.story, ElementsAre("established"));
    EXPECT_EQ(server.connection->RemoteEndPoint, clientNat.outside);

    EXPECT_TRUE(server.Send({7}));
    network.Advance(1);
    EXPECT_THAT(client.received, ElementsAre(Bytes{7}));
}

TEST_F(Nat, PunchingFailsRightAfterTheTenthAttempt) {
    PutBothBehindTranslators();
    client.Dial(serverNat.outside);
    network.AdvanceUntil([&] { return !client.story.empty(); }, 10'000);
    EXPECT_EQ(network.ElapsedMilliseconds(), 2300);
    network.Advance(15'000);
    EXPECT_THAT(client.story, ElementsAre("NatTraversalFailed: ", "closed"));
    EXPECT_EQ(network.TimesOf(Handshake, CLIENT).size(), 11u);
    EXPECT_EQ(network.TimesOf(NatProbe, CLIENT).size(), 30u);
}

TEST_F(Nat, StoppingEndsThePunching) {
    client.Dial(STRANGER);
    network.Advance(600);
    client.manager.StopAsync();
    EXPECT_TRUE(client.manager.StartAsync());
    network.Advance(3000);
    EXPECT_THAT(network.TimesOf(Handshake, CLIENT), ElementsAre(0, 500));
    EXPECT_THAT(client.story, IsEmpty());
}

TEST_F(Nat, AProbeAloneLeadsToOneSettledConnection) {
    EXPECT_TRUE(client.manager.SendRawAsync(SERVER, Bytes{8}));
    network.Advance(300);
    // The first echo came back within the interval, and was not answered.
    network.Send(CLIENT, SERVER, network.SentOfType(NatChallenge, CLIENT).at(0).bytes);
    network.Advance(1000);
    EXPECT_THAT(server.story, ElementsAre("established"));
    EXPECT_THAT(client.story, ElementsAre("established"));
    EXPECT_THAT(Ask(CLIENT, {8}), IsEmpty());
}

TEST_F(Nat, AnAddressIsAnsweredOnceInAnInterval) {
    EXPECT_EQ(Ask(STRANGER, {8}).size(), 9u);
    network.Advance(198);
    EXPECT_THAT(Ask({STRANGER.Address, 667}, {8}), IsEmpty());
    EXPECT_EQ(Ask(STRANGER, {8}).size(), 9u);

    server.manager.StopAsync();
    server.manager.Reconfigure([](NerivoConfig& config) { config.NatTraversal.Mode = NatTraversalMode::Disabled; });
    EXPECT_TRUE(server.manager.StartAsync());
    EXPECT_THAT(Ask(STRANGER, {8}), IsEmpty());
}

TEST_F(Nat, AFloodOfForgedProbesIsAnsweredOnlyUntilTheMemoryForItIsFull) {
    const auto probe = [&](size_t index) {
        network.Send(At(fmt::format("10.{}.{}.1", index >> 8 & 255, index & 255), 666), SERVER, {8});
    };
    for (size_t index = 0; index <= NatResponder::MaximumAnsweredAddresses; ++index) probe(index);
    network.Advance(1);
    EXPECT_EQ(network.SentOfType(NatChallenge, SERVER).size(), NatResponder::MaximumAnsweredAddresses);
    EXPECT_THAT(Ask(STRANGER, {8}), IsEmpty());

    network.Advance(61'000); // The next sweep forgets them.
    EXPECT_EQ(Ask(STRANGER, {8}).size(), 9u);
}

TEST_F(Nat, ATokenHoldsForItsOwnEndPointAndTwoTimeBuckets) {
    const Bytes challenge = Ask(STRANGER, {8});
    network.Advance(59'000);
    EXPECT_THAT(Ask(STRANGER, Bytes(challenge.begin(), challenge.end() - 1)), IsEmpty());
    EXPECT_EQ(Ask({STRANGER.Address, 667}, challenge), challenge);
    network.Advance(200);
    EXPECT_EQ(Ask(STRANGER, challenge).at(0), 3);
    network.Advance(1000);
    EXPECT_EQ(Ask(STRANGER, challenge), challenge);
}

TEST(RecentKeys, AreSweptAtMostOnceAMinute) {
    RecentKeys<int> keys;
    for (int second = 1; second <= 120; ++second) {
        keys.RemoveExpiredEntries(second * TicksPerSecond, 2 * TicksPerSecond);
        keys.Note(second, second * TicksPerSecond);
    }
    EXPECT_FALSE(keys.Find(58));
    EXPECT_EQ(keys.Count(), 62u);
}

} // namespace
} // namespace nerivo::test
