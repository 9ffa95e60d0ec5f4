/*
 * Holds packets to their exact bytes: single headers written and read, headers cut short, and then
 * all that two simulated peers send each other from handshake to disconnect. Multi-byte fields
 * travel low byte first, so 0x1234 is written as 0x34, 0x12.
 */
#include "transport/support/simulated_peer.h"

namespace nerivo::test {
namespace {

using testing::ElementsAre;
using enum PacketType;

TEST(WireFormat, EveryTypeHasItsLayout) {
    // All rows are written from the same four values, so a layout shows which of them its type
    // carries. The raw value 200 comes down to a bare type byte and must survive being read.
    const std::pair<PacketType, Bytes> layouts[] = {
        {None, {0}},
        {Reliable, {1, 0x34, 0x12}},
        {Ack, {2, 0x34, 0x12}},
        {Handshake, {3}},
        {KeepAlive, {4}},
        {Disconnect, {5}},
        {Segmented, {6, 0x02, 0x01, 1, 3}},
        {ReliableSegmented, {7, 0x34, 0x12, 0x02, 0x01, 1, 3}},
        {NatProbe, {8}},
        {NatChallenge, {9}},
        {PacketType{200}, {200}},
    };
    for (const auto& [type, layout] : layouts) {
        Bytes written, rewritten;
        EXPECT_EQ((PacketHeader{type, 0x1234, 0x0102, 1, 3}.Write(written)), layout.size());
        EXPECT_EQ(written, layout);
        // Writing out what was read shows up a field that Read drops or swaps, which the
        // comparison above cannot.
        PacketHeader::Read(layout).value().Write(rewritten);
        EXPECT_EQ(rewritten, layout);
    }
}

TEST(WireFormat, AShortHeaderSaysWhatIsMissing) {
    const std::pair<Bytes, std::string_view> cases[] = {
        {{}, "Buffer too small for header."},
        {{1}, "Buffer too small for sequence."},
        {{2, 0}, "Buffer too small for sequence."},
        {{6, 0, 0, 0}, "Buffer too small for segment info."},
        {{7, 0, 0, 0, 0, 0}, "Buffer too small for segment info."},
    };
    for (const auto& [datagram, expected] : cases) {
        std::string_view failure;
        EXPECT_FALSE(PacketHeader::Read(datagram, &failure));
        EXPECT_EQ(failure, expected);
    }
}

TEST(WireFormat, AWholeConversationByteForByte) {
    // Ten bytes leave 3 for data after the 7-byte reliable segment header, so eight bytes go as 3,
    // 3 and 2 and just fit the three allowed segments. The unreliable header takes 5, which gives
    // 5 and 3.
    Pair pair({.MaximumTransmissionUnit = 10, .MaximumSegments = 3});
    EXPECT_TRUE(pair.client.Send({'a'}));
    EXPECT_TRUE(pair.client.Send({'b'}, false));
    EXPECT_TRUE(pair.client.Send({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(pair.client.Send({1, 2, 3, 4, 5, 6, 7, 8}, false));
    pair.network.Advance(30);
    EXPECT_TRUE(pair.client.manager.DisconnectAsync(pair.client.connection));
    pair.network.Advance(1);

    std::vector<Bytes> wire;
    for (const Datagram& datagram : pair.network.sent) wire.push_back(datagram.bytes);
    // The four bytes after the type are left open here, but the two handshakes must still differ
    // in them.
    const auto handshake = ElementsAre(3, testing::_, testing::_, testing::_, testing::_);
    EXPECT_THAT(wire, ElementsAre(handshake, handshake, Bytes{1, 0, 0, 'a'}, Bytes{0, 'b'},
                                  Bytes{7, 1, 0, 1, 0, 0, 3, 1, 2, 3}, Bytes{7, 1, 0, 1, 0, 1, 3, 4, 5, 6},
                                  Bytes{7, 1, 0, 1, 0, 2, 3, 7, 8}, Bytes{6, 2, 0, 0, 2, 1, 2, 3, 4, 5},
                                  Bytes{6, 2, 0, 1, 2, 6, 7, 8}, Bytes{2, 0, 0}, Bytes{2, 1, 0}, Bytes{5}));
    EXPECT_NE(wire[0], wire[1]);
    EXPECT_THAT(pair.server.story, ElementsAre("established", "closed"));
    EXPECT_THAT(pair.server.violations, ElementsAre(Violation{CLIENT, ViolationReason::PeerDisconnect}));
    EXPECT_FALSE(pair.server.HasBanned(CLIENT));
}

// Written-out results catch a change of seed or byte order even when both peers change together.
TEST(WireFormat, SignaturesAndReplayKeysAreFnv1a) {
    EXPECT_EQ(DefaultSignatureProvider().TryCompute(At("127.0.0.1", 7770), {}), 0x84d707a5166d56b5);
    EXPECT_EQ(MixHandshakeNonce(0x84d707a5166d56b5, Bytes{1, 2, 3, 4}), 0xe4e22a5d74ab6ced);
}

} // namespace
} // namespace nerivo::test
