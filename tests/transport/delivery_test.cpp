#include "transport/support/simulated_peer.h"

#include <map>
#include <set>

namespace nerivo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

NerivoConfig PoorNetwork(NerivoConfig config = {}) {
    config.LatencySimulator = {.IsEnabled = true, .BaseLatencyMilliseconds = 50, .JitterMilliseconds = 31};
    return config;
}

// A lost handshake is not repeated, so the losses begin after it.
void ConnectThenLose(Pair& pair, double chance) {
    ASSERT_TRUE(
        pair.network.AdvanceUntil([&] { return pair.client.connection->State == ConnectionState::Connected; }, 200));
    for (Peer* peer : {&pair.server, &pair.client}) {
        peer->manager.Reconfigure([=](NerivoConfig& config) { config.LatencySimulator.PacketLossChance = chance; });
    }
}

// Sends numbered messages for as long as the window takes them.
void Feed(Peer& sender, uint32_t& next, uint32_t total, size_t size) {
    while (next < total && sender.Send(Numbered(next, size))) ++next;
}

void ExpectNumbered(const Peer& receiver, uint32_t total, size_t size) {
    ASSERT_EQ(receiver.received.size(), total);
    for (uint32_t i = 0; i < total; ++i) ASSERT_EQ(receiver.received[i], Numbered(i, size)) << i;
    EXPECT_THAT(receiver.violations, IsEmpty());
    EXPECT_THAT(receiver.story, ElementsAre("established"));
}

Bytes ReliableDatagram(uint8_t sequence) {
    return {1, sequence, 0, sequence};
}

TEST(Delivery, SeventyThousandMessagesCrossALossyNetworkOnceAndInOrder) {
    constexpr uint32_t TOTAL = 70'000;
    Pair pair(PoorNetwork({.Security = {.MaximumPacketsPerSecond = 0, .MaximumBytesPerSecond = 0}}));
    ConnectThenLose(pair, 0.05);
    for (uint32_t next = 0, step = 0; pair.server.received.size() < TOTAL && step < 20'000; ++step) {
        Feed(pair.client, next, TOTAL, 4);
        pair.network.Advance(100);
    }
    pair.network.Advance(3000);

    ExpectNumbered(pair.server, TOTAL, 4);
    EXPECT_THAT(pair.client.violations, IsEmpty());
    EXPECT_EQ(pair.client.connection->PendingReliableQueue.Count(), 0u);
    const Telemetry& telemetry = pair.client.manager.Telemetry();
    EXPECT_NEAR(double(telemetry.PacketsDroppedOut()) / (telemetry.PacketsDroppedOut() + telemetry.PacketsOut()), 0.05,
                0.005);
}

TEST(Delivery, TwoBusyPeersStayUnderEachOthersRateLimit) {
    constexpr uint32_t TOTAL = 1500;
    Pair pair(PoorNetwork());
    ConnectThenLose(pair, 0.02);
    for (uint32_t up = 0, down = 0, step = 0; step < 3000; ++step) {
        Feed(pair.client, up, TOTAL, 4);
        Feed(pair.server, down, TOTAL, 4);
        pair.network.Advance(10);
    }
    ExpectNumbered(pair.server, TOTAL, 4);
    ExpectNumbered(pair.client, TOTAL, 4);
    EXPECT_LT(pair.network.BusiestSecond(CLIENT), 450u);
    EXPECT_LT(pair.network.BusiestSecond(SERVER), 450u);
}

TEST(Delivery, AFloodOfUnreliableMessagesIsShedAndNeverCrowdsOutAcknowledgements) {
    for (const bool isBatching : {true, false}) {
        Pair pair({.Reliable = {.AckBatchingEnabled = isBatching}});
        for (uint32_t step = 0; step < 300; ++step) {
            for (int i = 0; i < 20; ++i) EXPECT_TRUE(pair.client.Send({0}, false));
            EXPECT_TRUE(pair.server.Send(Numbered(step)));
            pair.network.Advance(10);
        }
        pair.network.Advance(1000);
        ExpectNumbered(pair.client, 300, 4);
        EXPECT_EQ(pair.server.manager.Telemetry().ReliableResends(), 0);
        EXPECT_THAT(pair.server.violations, IsEmpty());
        EXPECT_THAT(pair.network.BusiestSecond(CLIENT), testing::AllOf(testing::Gt(400u), testing::Lt(450u)));
    }
}

// The pace earns a datagram back every 2.7 ms at the game's limit of 500 a second; what it held leaves then, and not
// at the next visit of the maintenance, 50 ms apart. Each case spends the sender's burst and more at once.
TEST(Delivery, WhatThePaceHoldsLeavesAsSoonAsItsCreditComesBack) {
    struct Case {
        const char* name;
        NerivoConfig config;
        std::function<void(Pair&)> send;
        PacketType type;
        EndPoint from;
        size_t count;
    };
    const Case cases[] = {
        {"reliable messages",
         {.Reliable = {.AckBatchIntervalMilliseconds = 1000}},
         [](Pair& pair) {
             for (uint32_t i = 0; i < 64; ++i) ASSERT_TRUE(pair.client.Send(Numbered(i)));
         },
         PacketType::Reliable,
         CLIENT,
         64},
        {"chunks of an unreliable message",
         {.MaximumSegments = 120},
         [](Pair& pair) { ASSERT_TRUE(pair.client.Send(Numbered(0, 100 * 1193), false)); },
         PacketType::Segmented,
         CLIENT,
         100},
        {"acknowledgements",
         {.Reliable = {.AckBatchingEnabled = false}},
         [](Pair& pair) {
             for (int i = 0; i < 80; ++i) (void)pair.server.Send({0}, false);
             for (uint32_t i = 0; i < 40; ++i) ASSERT_TRUE(pair.client.Send(Numbered(i)));
         },
         PacketType::Ack,
         SERVER,
         40},
    };
    for (const Case& test : cases) {
        Pair pair(test.config);
        pair.network.Advance(10);
        const int64_t start = pair.network.ElapsedMilliseconds();
        test.send(pair);
        pair.network.Advance(200); // Before any resend.
        std::vector<int64_t> times = pair.network.TimesOf(test.type, test.from);
        std::erase_if(times, [&](int64_t time) { return time < start; });
        ASSERT_EQ(times.size(), test.count) << test.name;
        int64_t longestGap = 0;
        for (size_t i = 1; i < times.size(); ++i) longestGap = std::max(longestGap, times[i] - times[i - 1]);
        EXPECT_LE(longestGap, 4) << test.name;
        EXPECT_GT(times.back() - times.front(), 0) << test.name << ": nothing was held";
    }
}

TEST(Delivery, APlayerCanStillBeHeardWhileAcknowledgingALongDownload) {
    Pair pair;
    for (uint32_t next = 0, tick = 0; tick < 900; ++tick) {
        Feed(pair.server, next, UINT32_MAX, 4);
        EXPECT_TRUE(pair.client.Send(Numbered(tick), false));
        pair.network.Advance(33);
    }
    EXPECT_GT(pair.server.received.size(), 890u);
    EXPECT_GT(pair.client.received.size(), 9000u);
}

TEST(Delivery, TheWindowTakes256ButRunsOnly64AheadOfTheOldest) {
    Pair pair({.Security = {.MaximumPacketsPerSecond = 0}});
    pair.network.router = [](const Datagram& datagram) { return datagram.from == CLIENT; };
    for (uint32_t i = 0; i < 256; ++i) ASSERT_TRUE(pair.client.Send(Numbered(i)));
    EXPECT_EQ(pair.client.Send({0}).Message, "Reliable backpressure limit reached.");
    pair.network.Advance(100);
    EXPECT_EQ(pair.server.received.size(), 65u);

    pair.network.router = nullptr;
    pair.network.Send(SERVER, CLIENT, {2, 200, 0}); // Not sent yet, so it cannot have arrived.
    pair.network.Send(SERVER, CLIENT, {2, 0, 0});
    pair.network.Advance(2);
    EXPECT_EQ(pair.server.received.size(), 66u);
    EXPECT_TRUE(pair.client.Send(Numbered(256)));
    EXPECT_FALSE(pair.client.Send({0}));
    pair.network.Advance(1000);
    ExpectNumbered(pair.server, 257, 4);
}

// The batches come only once a second here, so whatever arrives sooner was acknowledged early.
TEST(Delivery, AFullWindowIsAcknowledgedWithoutWaitingForTheBatch) {
    struct Case {
        NerivoConfig config;
        size_t size;
    };
    const Case cases[] = {
        {{.Reliable = {.AckBatchIntervalMilliseconds = 1000}, .Security = {.MaximumPacketsPerSecond = 0}}, 4},
        {{.MaximumSegments = 2,
          .Reliable = {.AckBatchIntervalMilliseconds = 1000},
          .Security = {.MaximumPacketsPerSecond = 0}},
         2000},
        // Its further sends are refused, rather than held, while all of these wait.
        {{.Reliable = {.MaximumPending = 16, .AckBatchIntervalMilliseconds = 1000},
          .Security = {.MaximumPacketsPerSecond = 0}},
         4},
    };
    for (const Case& test : cases) {
        Pair pair(test.config);
        pair.network.Advance(30);
        uint32_t next = 0;
        for (int step = 0; step < 100; ++step) {
            Feed(pair.client, next, 300, test.size);
            pair.network.Advance(1);
        }
        ExpectNumbered(pair.server, 300, test.size);
        EXPECT_EQ(pair.client.manager.Telemetry().ReliableResends(), 0);
    }
}

// Only a batch that grows toward what the peer can have in flight leaves early: light traffic waits for the timer.
TEST(Delivery, ALightStreamIsStillAcknowledgedInBatches) {
    const std::pair<uint32_t, size_t> cases[] = {{32, 4}, {3, 2000}};
    for (const auto& [count, size] : cases) {
        Pair pair({.MaximumSegments = 2, .Reliable = {.AckBatchIntervalMilliseconds = 100}});
        for (uint32_t i = 0; i < count; ++i) ASSERT_TRUE(pair.client.Send(Numbered(i, size)));
        pair.network.Advance(200);
        ExpectNumbered(pair.server, count, size);
        const auto times = pair.network.TimesOf(PacketType::Ack, SERVER);
        EXPECT_EQ(times.size(), count);
        EXPECT_THAT(times, testing::Each(100)) << size;
    }
}

TEST(Delivery, AFullReorderBufferForgivesCopiesAndDoesNotAcknowledgeWhatItDrops) {
    Pair pair({.Reliable = {.AckBatchIntervalMilliseconds = 0}});
    pair.server.manager.ViolationDetected.Add([](const auto&) { return ViolationAction::Drop; });
    for (uint8_t sequence = 1; sequence <= 64; ++sequence) pair.Forge(ReliableDatagram(sequence));
    pair.Forge(ReliableDatagram(7));
    EXPECT_THAT(pair.server.violations, IsEmpty());

    pair.Forge(ReliableDatagram(65));
    EXPECT_THAT(pair.server.violations,
                ElementsAre(Violation{CLIENT, ViolationReason::Oversized, "Reorder buffer capacity exceeded."}));
    EXPECT_EQ(pair.network.SentOfType(PacketType::Ack, SERVER).size(), 65u);
    EXPECT_THAT(pair.server.received, IsEmpty());

    for (const uint8_t sequence : {0, 3, 65}) pair.Forge(ReliableDatagram(sequence));
    ASSERT_EQ(pair.server.received.size(), 66u);
    for (uint8_t i = 0; i < 66; ++i) EXPECT_THAT(pair.server.received[i], ElementsAre(i));
}

TEST(Delivery, AThrowingHandlerCostsNoOtherMessage) {
    Pair pair;
    pair.server.manager.PacketReceived.Add([](const auto& event) {
        if (event.Payload[0] == 0) throw std::runtime_error("a fit");
    });
    for (const uint8_t sequence : {2, 1, 0}) pair.Forge(ReliableDatagram(sequence));
    EXPECT_THAT(pair.server.received, ElementsAre(Bytes{0}, Bytes{1}, Bytes{2}));
    EXPECT_THAT(pair.server.story, ElementsAre("established", "threw a fit"));
}

TEST(Delivery, PacketSentCarriesTheLibrarysOwnBytes) {
    Pair pair({.MaximumSegments = 4, .UnreliableSegmentMode = UnreliableSegmentMode::SegmentReliable});
    std::vector<std::pair<Bytes, bool>> sent;
    pair.client.manager.PacketSent.Add([&](const auto& event) {
        sent.emplace_back(Bytes(event.Payload.begin(), event.Payload.end()), event.IsReliable);
    });
    for (const size_t size : {1197, 1198}) {
        Bytes payload = Numbered(1, size);
        EXPECT_TRUE(pair.client.Send(payload, false));
        payload.assign(size, 0);
    }
    pair.network.Advance(1);
    EXPECT_THAT(sent, ElementsAre(std::pair(Numbered(1, 1197), false), std::pair(Numbered(1, 1198), true)));
}

TEST(Segments, PayloadsThatCannotBeSentAreRefusedWithoutUsingASequence) {
    struct Case {
        NerivoConfig config;
        size_t size;
        bool isReliable;
        std::string message;
    };
    const Case cases[] = {
        {{},
         1198,
         true,
         "Payload (1198 bytes) exceeds the MTU-based limit (1197 bytes). Set MaximumSegments to enable segmentation."},
        {{.MaximumSegments = 2}, 2387, true, "Payload requires 3 segments but limit is 2."},
        {{.MaximumSegments = 256}, 1198, true, "maximumSegments"},
        {{.MaximumTransmissionUnit = 7, .MaximumSegments = 2}, 5, true, "maximumTransmissionUnit"},
        {{.MaximumSegments = 2, .UnreliableSegmentMode = UnreliableSegmentMode::Disabled},
         1198,
         false,
         "Unreliable payload (1198 bytes) exceeds the MTU-based limit (1197 bytes). Set UnreliableSegmentMode or "
         "reduce payload size."},
    };
    for (const Case& test : cases) {
        Pair pair(test.config);
        EXPECT_EQ(pair.client.Send(Bytes(test.size), test.isReliable).Message, test.message);
        EXPECT_TRUE(pair.client.Send({9}));
        pair.network.Advance(1);
        EXPECT_THAT(pair.network.sent.back().bytes, ElementsAre(1, 0, 0, 9));
    }
}

// The numbers of the unreliable messages of which every chunk was sent, and how many lost some but not all.
std::pair<std::vector<uint32_t>, size_t> WholeAndBroken(const SimulatedNetwork& network) {
    struct Message {
        std::set<uint8_t> indexes;
        size_t count = 0;
        uint32_t number = 0;
    };
    std::map<uint16_t, Message> messages;
    for (const Datagram& datagram : network.SentOfType(PacketType::Segmented, CLIENT)) {
        const Bytes& bytes = datagram.bytes;
        Message& message = messages[static_cast<uint16_t>(bytes[1] | bytes[2] << 8)];
        message.indexes.insert(bytes[3]);
        message.count = bytes[4];
        if (bytes[3] == 0) message.number = bytes[5] | bytes[6] << 8 | bytes[7] << 16 | uint32_t{bytes[8]} << 24;
    }
    std::vector<uint32_t> whole;
    size_t broken = 0;
    for (const auto& [id, message] : messages) {
        if (message.indexes.size() == message.count) {
            whole.push_back(message.number);
        } else {
            ++broken;
        }
    }
    return {whole, broken};
}

TEST(Segments, LongMessagesReassembleDespiteLossAndNobodyIsBanned) {
    struct Case {
        bool isReliable;
        double loss;
        uint32_t total;
    };
    // Unreliable ones that lose a chunk never finish, and here come far faster than they expire.
    const Case cases[] = {{true, 0.1, 300}, {false, 0.2, 200}};
    for (const Case& test : cases) {
        Pair pair(PoorNetwork({.MaximumSegments = 255, .Security = {.MaximumPacketsPerSecond = 0}}));
        ConnectThenLose(pair, test.loss);
        for (uint32_t next = 0, step = 0; step < (test.isReliable ? 600 : test.total + 10); ++step) {
            if (test.isReliable) {
                Feed(pair.client, next, test.total, 9000);
            } else if (next < test.total) {
                ASSERT_TRUE(pair.client.Send(Numbered(next++, 9000), false));
            }
            pair.network.Advance(100);
        }
        const PacketReassembler& reassembler = *pair.server.connection->Reassembler;
        if (test.isReliable) {
            ExpectNumbered(pair.server, test.total, 9000);
            EXPECT_EQ(reassembler.OpenAssemblies(), 0u);
            continue;
        }
        const auto [whole, broken] = WholeAndBroken(pair.network);
        std::vector<Bytes> expected;
        for (const uint32_t number : whole) expected.push_back(Numbered(number, 9000));
        EXPECT_THAT(pair.server.received, testing::UnorderedElementsAreArray(expected));
        EXPECT_GT(broken, 16u * 3);
        const Telemetry& telemetry = pair.server.manager.Telemetry();
        EXPECT_EQ(telemetry.SegmentAssembliesPushedOut() + reassembler.OpenAssemblies(), broken);
        EXPECT_EQ(telemetry.PacketsDroppedIn(), 0);
        EXPECT_THAT(pair.server.violations, IsEmpty());
    }
}

TEST(Segments, TheLongestMessagesArePacedOutWhole) {
    Pair pair({.MaximumSegments = 255});
    EXPECT_TRUE(pair.client.Send(Numbered(0, 255 * 1193), false));
    EXPECT_TRUE(pair.client.Send(Numbered(1, 255 * 1193)));
    pair.network.Advance(2000);
    ExpectNumbered(pair.server, 2, 255 * 1193);
    EXPECT_EQ(pair.client.manager.Telemetry().ReliableResends(), 0);
}

TEST(Segments, ResentChunksOfADeliveredMessageAreAcknowledgedAndOpenNothing) {
    Pair pair({.MaximumSegments = 2});
    for (uint8_t id = 0; id < 20; ++id) {
        for (const uint8_t index : {1, 1, 0}) pair.Forge({7, id, 0, id, 0, index, 2, index});
    }
    for (uint8_t id = 0; id < 20; ++id) pair.Forge({7, id, 0, id, 0, 0, 2, 0});
    pair.network.Advance(20);
    EXPECT_THAT(pair.server.received, testing::AllOf(testing::SizeIs(20), testing::Each(Bytes{0, 1})));
    EXPECT_THAT(pair.server.violations, IsEmpty());
    EXPECT_EQ(pair.network.SentOfType(PacketType::Ack, SERVER).size(), 40u);
}

TEST(Segments, ImpossibleChunksAreIgnoredAndStaleOnesExpire) {
    Pair pair({.MaximumSegments = 2});
    for (const Bytes& chunk : {Bytes{6, 1, 0, 0, 0}, {6, 1, 0, 2, 2}, {6, 1, 0, 0, 3}, {6, 2, 0, 0, 2, 'a'}})
        pair.Forge(chunk);
    const PacketReassembler& reassembler = *pair.server.connection->Reassembler;
    pair.network.Advance(5000);
    EXPECT_EQ(reassembler.OpenAssemblies(), 1u);
    pair.network.Advance(50);
    EXPECT_EQ(reassembler.OpenAssemblies(), 0u);
    EXPECT_THAT(pair.server.violations, IsEmpty());
}

} // namespace
} // namespace nerivo::test
