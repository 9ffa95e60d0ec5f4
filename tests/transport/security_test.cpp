#include "transport/support/simulated_peer.h"

namespace nerivo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum ViolationReason;

const Bytes HANDSHAKE = {3, 1, 2, 3, 4};

// Anyone can forge a connected peer's address, so from there only a flood costs the connection.
TEST(Security, EachOffenceBansAStrangerAndDropsTheDatagramOfAPeer) {
    std::vector<Bytes> tooManyAssemblies;
    // Reliable ones, which keep their places: the peer would send them again.
    for (uint8_t id = 0; id < 17; ++id) tooManyAssemblies.push_back({7, id, 0, id, 0, 0, 2});
    const std::string mismatch = "Segment resent with mismatched segment count or reliability flag.";

    struct Offence {
        bool needsConnection;
        std::vector<Bytes> datagrams;
        ViolationReason reason;
        std::string details;
    };
    const Offence offences[] = {
        {false, {{10}}, UnknownPacket, ""},
        {false, {{2}}, Malformed, "Header parse failure"},
        {false, {Bytes()}, Oversized, "Oversized"},
        {false, {Bytes(1400, 4), Bytes(1401, 4)}, Oversized, "Oversized"},
        {true, std::vector(501, Bytes{4}), RateLimitExceeded, "RateLimited"},
        {true, std::vector(8, Bytes(1400, 4)), RateLimitExceeded, "RateLimited"},
        {true, {{6, 1, 0, 0, 2}, {6, 1, 0, 1, 3}}, Malformed, mismatch},
        {true, {{6, 1, 0, 0, 2}, {7, 0, 0, 1, 0, 1, 2}}, Malformed, mismatch},
        {true, tooManyAssemblies, Malformed, mismatch},
        {true, {{6, 1, 0, 0, 4}}, Oversized, "Declared segment assembly size exceeds MaximumReassembledPacketSize."},
    };
    for (const Offence& offence : offences) {
        for (const bool isConnected : {true, false}) {
            if (offence.needsConnection && !isConnected) continue;
            SCOPED_TRACE(&offence - offences);
            Pair pair({.MaximumSegments = 8,
                       .Security = {.MaximumBytesPerSecond = 10'000, .MaximumReassembledPacketSize = 3600}});
            if (isConnected) pair.network.Send(STRANGER, SERVER, HANDSHAKE);
            for (const Bytes& datagram : offence.datagrams) {
                pair.network.Advance(1);
                ASSERT_THAT(pair.server.violations, IsEmpty());
                pair.network.Send(STRANGER, SERVER, datagram);
            }
            pair.network.Send(STRANGER, SERVER, {3, 5, 6, 7, 8});
            EXPECT_TRUE(pair.client.Send({42}));
            pair.network.Advance(1);

            const bool isBanned = !isConnected || offence.reason == RateLimitExceeded;
            std::vector<Violation> expected{{STRANGER, offence.reason, offence.details}};
            // A peer that is still connected shakes hands anew.
            if (!isBanned && isConnected) expected.push_back({STRANGER, ViolationReason::Rehandshake});
            EXPECT_EQ(pair.server.violations, expected);
            EXPECT_EQ(pair.server.HasBanned(STRANGER), isBanned);
            EXPECT_EQ(pair.server.story.back(), isBanned ? "Blacklisted: Blacklisted" : "established");
            EXPECT_EQ(pair.server.manager.Connections().Count(), isBanned ? 1u : 2u);
            EXPECT_THAT(pair.server.received, ElementsAre(Bytes{42}));
        }
    }
}

TEST(Security, TheBudgetIsRenewedEverySecond) {
    Pair pair;
    for (int second = 0; second < 3; ++second) {
        for (int i = 0; i < 500; ++i) pair.network.Send(CLIENT, SERVER, {4});
        pair.network.Advance(1000);
    }
    EXPECT_THAT(pair.server.violations, IsEmpty());
}

TEST(Security, AStrangersPayloadsAreOnlyCounted) {
    Pair pair;
    for (const Bytes& datagram : {Bytes{0, 1}, {1, 0, 0, 1}, {5}, Bytes(1401)})
        pair.network.Send(STRANGER, SERVER, datagram);
    pair.network.Advance(100);
    const Telemetry& telemetry = pair.server.manager.Telemetry();
    EXPECT_THAT(pair.server.received, IsEmpty());
    EXPECT_EQ(telemetry.PacketsDroppedIn(), 4);
    EXPECT_EQ(telemetry.PacketsIn(), 4); // The handshake counts, the oversized one does not.
    EXPECT_EQ(telemetry.BytesIn(), 12);
    EXPECT_EQ(telemetry.BytesOut(), 5);
}

TEST(Security, HandlersDecideAboutUnknownPacketsAndViolations) {
    Pair pair({.Security = {.AllowUnknownPackets = true}});
    pair.Forge({10});
    pair.server.manager.UnknownPacketReceived.Add([](const EndPoint&, ByteView datagram) {
        if (datagram[0] == 11) throw std::runtime_error("a fit");
        return FilterResult::RateLimited;
    });
    pair.Forge({11});
    EXPECT_THAT(pair.server.violations, IsEmpty());

    const HandlerId lenient =
        pair.server.manager.ViolationDetected.Add([](const auto&) { return ViolationAction::Ignore; });
    pair.Forge({12});
    EXPECT_THAT(pair.server.violations, ElementsAre(Violation{CLIENT, UnknownPacket, "RateLimited"}));
    EXPECT_FALSE(pair.server.HasBanned(CLIENT));

    pair.server.manager.ViolationDetected.Remove(lenient);
    pair.server.manager.ViolationDetected.Add(
        [](const auto&) -> ViolationAction { throw std::runtime_error("another"); });
    pair.network.Send(STRANGER, SERVER, {12});
    pair.network.Advance(1);
    EXPECT_TRUE(pair.server.HasBanned(STRANGER));
    EXPECT_THAT(pair.server.story, ElementsAre("established", "threw a fit"));
    EXPECT_EQ(pair.server.manager.ConnectAsync(STRANGER).Outcome.Message, "Remote endpoint is blacklisted.");
}

TEST(Security, HandshakesAreRefusedWhenFullReplayedOrVetoed) {
    struct OnlyOdd : ISignatureValidator {
        bool Validate(const EndPoint&, uint64_t, ByteView payload) override { return payload[0] % 2 == 1; }
    };
    SimulatedNetwork network;
    Peer server(network, SERVER,
                {.MaximumConcurrentConnections = 1, .Security = {.SignatureValidator = std::make_shared<OnlyOdd>()}});
    network.Send(CLIENT, SERVER, {3, 2});
    network.Send(CLIENT, SERVER, HANDSHAKE);
    network.Send(CLIENT, SERVER, HANDSHAKE); // A copy of the one that is accepted, which is nothing.
    network.Send(STRANGER, SERVER, HANDSHAKE);
    network.Send(CLIENT, SERVER, {3, 7});
    network.Send(CLIENT, SERVER, HANDSHAKE);
    network.Advance(1);
    EXPECT_THAT(server.story, ElementsAre("SignatureRejected: Validator returned false", "established",
                                          "ServerFull: Connection limit reached", "closed", "established",
                                          "SignatureRejected: Handshake replay detected"));
    EXPECT_EQ(network.SentOfType(PacketType::Handshake, SERVER).size(), 2u);

    network.Advance(61'000);
    network.Send(CLIENT, SERVER, {3, 9}); // Sweeps the old keys out.
    network.Send(CLIENT, SERVER, HANDSHAKE);
    network.Advance(1);
    EXPECT_EQ(server.story.back(), "established");
}

TEST(Security, ABanExpiresWhenItsTimeIsUp) {
    Pair pair({.Security = {.BanMinutes = 10}});
    pair.network.Send(STRANGER, SERVER, {2});
    pair.network.Advance(599'000);
    EXPECT_TRUE(pair.server.HasBanned(STRANGER));
    pair.network.Advance(2000);
    EXPECT_FALSE(pair.server.HasBanned(STRANGER));
    pair.network.Send(STRANGER, SERVER, HANDSHAKE);
    pair.network.Advance(1);
    EXPECT_EQ(pair.server.story.back(), "established");
}

// IPv6 addresses count by their /64, which is what one household or one machine gets.
TEST(Security, OneAddressCannotTakeEveryPlace) {
    SimulatedNetwork network;
    Peer server(network, SERVER, {.MaximumConnectionsPerAddress = 2});
    const EndPoint home = At("fd00:1:2:3::1", 1), sameHome = At("fd00:1:2:3:ffff::9", 2),
                   nextDoor = At("fd00:1:2:4::1", 3);
    const EndPoint comers[] = {{CLIENT.Address, 1},
                               {CLIENT.Address, 2},
                               {CLIENT.Address, 3},
                               STRANGER,
                               home,
                               sameHome,
                               {sameHome.Address, 4},
                               nextDoor};
    for (const EndPoint& comer : comers)
        network.Send(comer, SERVER, {3, static_cast<uint8_t>(&comer - comers), 0, 0, 0});
    network.Advance(1);
    const std::string full = "ServerFull: Connection limit for one address reached";
    EXPECT_THAT(server.story, ElementsAre("established", "established", full, "established", "established",
                                          "established", full, "established"));

    network.Send({CLIENT.Address, 1}, SERVER, {5});
    network.Send({CLIENT.Address, 3}, SERVER, {3, 9});
    network.Advance(1);
    EXPECT_EQ(server.story.back(), "established");
    EXPECT_EQ(server.manager.Connections().CountFrom(CLIENT.Address), 2u);
    EXPECT_EQ(server.manager.Connections().CountFrom(At("fd00:1:2:3::77", 0).Address), 2u);
}

TEST(Security, APeerWithoutASignatureIsRefusedButNotRemembered) {
    struct Failing : ISignatureProvider {
        std::optional<uint64_t> TryCompute(const EndPoint&, ByteView) override { return std::nullopt; }
    };
    SimulatedNetwork network;
    Peer server(network, SERVER, {.Security = {.SignatureProvider = std::make_shared<Failing>()}});
    network.Send(CLIENT, SERVER, HANDSHAKE);
    network.Advance(1);
    EXPECT_THAT(server.violations, ElementsAre(Violation{CLIENT, Malformed, "SignatureFailure"}));
    EXPECT_FALSE(server.HasBanned(CLIENT));
}

TEST(Security, AFullBlacklistForgetsItsOldestEntry) {
    SecurityProvider security(std::make_shared<DefaultSignatureProvider>(), 0, 0, 1400);
    for (uint64_t signature = 1; signature <= SecurityProvider::MaximumBlacklistSize + 1; ++signature)
        security.AddToBlacklist(signature);
    EXPECT_FALSE(security.RemoveFromBlacklist(1));
    EXPECT_TRUE(security.RemoveFromBlacklist(2));
    security.AddToBlacklist(1);
    EXPECT_FALSE(security.IsBlacklisted(2));
    EXPECT_TRUE(security.IsBlacklisted(3));
}

} // namespace
} // namespace nerivo::test
