/*
 * Drives connections through joining, resending, timing out, closing and restarting on a simulated
 * network whose clock moves only when a test advances it, so expected times are exact
 * milliseconds. Most tests build a Pair, which is already joined at 2 ms, or dial between two
 * Peers by hand, then send or forge datagrams, advance the clock and compare what each side
 * received, reported and put on the wire. A router that returns false loses the datagram, which is
 * how loss is staged. Nothing sent arrives until the clock moves, so sends come before Advance and
 * expectations after it. The last tests also put a loop of their own between a manager and the
 * network, to decide when its wakes are served.
 */
#include "transport/support/simulated_peer.h"

namespace nerivo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

void CutTheWire(SimulatedNetwork& network) {
    // The router sees traffic in both directions, so this silences both ends until a test sets it
    // to nullptr again.
    network.router = [](const Datagram&) { return false; };
}

// Connections are visited on the multiples of 50 ms, and the pair's handshake ends at 2 ms. The server goes on talking,
// but its acknowledgements are lost.
TEST(Timing, AnUnacknowledgedMessageIsResentEverMoreRarelyAndGivenUpWithTheConnection) {
    Pair pair;
    pair.network.router = [](const Datagram& datagram) { return datagram.Type() != PacketType::Ack; };
    EXPECT_TRUE(pair.client.Send({1}));
    // The server's unreliable messages keep the client's connection from timing out first, so
    // running out of retries is what ends it. The 30 s bound stops the loop if that never happens.
    while (pair.client.violations.empty() && pair.network.ElapsedMilliseconds() < 30'000) {
        EXPECT_TRUE(pair.server.Send({2}, false));
        pair.network.Advance(50);
    }

    // The waits double from 250 ms to a ceiling of 2000 ms, and each resend leaves at the first
    // visit after it falls due. The first send at 2 ms is due again at 252, so it leaves at 300;
    // then come gaps of 500, 1000 and 2000.
    EXPECT_THAT(pair.network.TimesOf(PacketType::Reliable, CLIENT),
                ElementsAre(2, 300, 800, 1800, 3800, 5800, 7800, 9800, 11'800, 13'800, 15'800));
    // The last resend leaves at 15,800 and gets its full 2000 ms, which ends at 17,800. The loop
    // looks at 2 ms plus multiples of 50, so it first sees the violation at 17,802.
    EXPECT_EQ(pair.network.ElapsedMilliseconds(), 17'802);
    EXPECT_THAT(pair.client.violations,
                ElementsAre(Violation{SERVER, ViolationReason::ReliableExhausted,
                                      "Connection exceeded the maximum reliable packet retry limit."}));
    EXPECT_THAT(pair.client.story, ElementsAre("established", "closed"));
    // Running out of retries closes the connection but must not ban the end point, or the client
    // could not dial it again.
    EXPECT_FALSE(pair.client.HasBanned(SERVER));
    // Eleven datagrams went out: the first send and ten resends. The message counts as lost once,
    // not once for each copy.
    EXPECT_EQ(pair.client.manager.Telemetry().ReliableResends(), 10);
    EXPECT_EQ(pair.client.manager.Telemetry().PacketsLost(), 1);
}

// As long as the connection's own time-out lets it wait.
TEST(Timing, AMessageSentIntoABlackoutArrivesWhenTheLineIsBack) {
    Pair pair;
    CutTheWire(pair.network);
    EXPECT_TRUE(pair.client.Send({1}));
    pair.network.Advance(12'000);
    pair.network.router = nullptr;
    // The line is back from 12,002 to 14,002 ms. By the schedule in the test above, the copies up
    // to 11,800 are lost and the one at 13,800 falls in this window, so a much shorter advance
    // would miss it.
    pair.network.Advance(2000);
    EXPECT_THAT(pair.server.received, ElementsAre(Bytes{1}));
    EXPECT_THAT(pair.client.violations, IsEmpty());
    EXPECT_THAT(pair.client.story, ElementsAre("established"));
    EXPECT_EQ(pair.client.connection->PendingReliableQueue.Count(), 0u);
}

// Without an answer the gap between keep-alives doubles from 5 s up to 40 s: 5, 10, 20, 40 and 80
// s, then 120 rather than 160. With a time-out of 15 s the third, at 20 s, is never reached.
TEST(Timing, ASilentPeerGetsKeepAlivesEverMoreRarelyAndTimesOut) {
    const std::pair<uint32_t, std::vector<int64_t>> cases[] = {
        {15'000, {5000, 10'000}},
        {130'000, {5000, 10'000, 20'000, 40'000, 80'000, 120'000}},
    };
    for (const auto& [timeout, keepAlives] : cases) {
        Pair pair({.Connection = {.TimeoutMilliseconds = timeout}});
        CutTheWire(pair.network);
        // A connection keeps the time-out it was made with. If the new value of 1 ms reached it,
        // it would close at the next visit and the times below would fail.
        pair.client.manager.Reconfigure([](NerivoConfig& config) { config.Connection.TimeoutMilliseconds = 1; });
        pair.network.AdvanceUntil([&] { return !pair.client.violations.empty(); }, 200'000);
        EXPECT_EQ(pair.network.TimesOf(PacketType::KeepAlive, CLIENT), keepAlives);
        // The server was last heard in the first 2 ms, so the visit at exactly the time-out is
        // slightly too early and the next one, 50 ms later, closes the connection: 15,050 for
        // 15,000.
        EXPECT_EQ(pair.network.ElapsedMilliseconds(), timeout + 50);
        EXPECT_THAT(pair.client.violations, ElementsAre(Violation{SERVER, ViolationReason::Timeout}));
        EXPECT_THAT(pair.client.story, ElementsAre("established", "closed"));
    }
}

TEST(Timing, PeersThatOnlyListenOrOnlyIdleStayConnected) {
    Pair pair;
    for (int second = 0; second < 21; ++second) {
        EXPECT_TRUE(pair.server.Send({1}, false));
        pair.network.Advance(1000);
    }
    // The client has nothing to send, but it hears the server every second, so its keep-alives
    // stay 5 s apart instead of backing off as they do towards a silent peer.
    EXPECT_THAT(pair.network.TimesOf(PacketType::KeepAlive, CLIENT), ElementsAre(5000, 10'000, 15'000, 20'000));
    // Ten minutes with no messages at all, many times the time-out, so keep-alives alone have to
    // hold both ends open.
    pair.network.Advance(600'000);
    EXPECT_THAT(pair.server.story, ElementsAre("established"));
    EXPECT_THAT(pair.client.story, ElementsAre("established"));
}

TEST(Timing, AcknowledgementsLeaveAtTheClampedInterval) {
    // An interval of 0 acknowledges on arrival, at 3 ms. Other values are held between 20 and
    // 1000, so 5 becomes 20 and 5000 becomes 1000. The acknowledgement leaves on a multiple of the
    // interval on the clock, not that long after the arrival: for 100 it leaves at 100, not 103.
    const std::pair<uint32_t, int64_t> cases[] = {{0, 3}, {5, 20}, {100, 100}, {5000, 1000}};
    for (const auto& [interval, time] : cases) {
        Pair pair({.Reliable = {.AckBatchIntervalMilliseconds = interval}});
        // A reliable message is the type byte 1, two bytes of sequence number and the payload, so
        // this is number 0 with nothing in it.
        pair.Forge({1, 0, 0});
        pair.network.Advance(2000);
        EXPECT_THAT(pair.network.TimesOf(PacketType::Ack, SERVER), ElementsAre(time));
    }
}

TEST(Timing, HundredsOfConnectionsAllTimeOutPromptly) {
    SimulatedNetwork network;
    Peer server(network, SERVER);
    // A lone handshake byte from each of 320 ports is enough for the server to hold a connection
    // for each, and none of them speaks again.
    for (uint16_t port = 1; port <= 320; ++port) network.Send({CLIENT.Address, port}, SERVER, {3});
    network.Advance(15'000);
    EXPECT_EQ(server.manager.Connections().Count(), 320u);
    // They all arrived at about the same moment, so they expire together. Half a second must clear
    // all 320; closing only a few at each visit would leave some behind.
    network.Advance(500);
    EXPECT_EQ(server.manager.Connections().Count(), 0u);
    EXPECT_THAT(server.manager.Connections().ConnectionsBySignature(), IsEmpty());
}

TEST(Timing, TheSimulatorDelaysItsOwnCopyOfADatagram) {
    SimulatedNetwork network;
    Peer peer(network, CLIENT, {.LatencySimulator = {true, 100, 0, 0.0, 1.0, 0}});
    for (const uint8_t byte : {1, 2}) {
        // The payload is a temporary that is gone when the call returns, while the datagram leaves
        // 100 ms later. The simulator therefore has to hold its own bytes, and the second send
        // must not overwrite the first.
        EXPECT_TRUE(peer.manager.SendRawAsync(SERVER, Bytes{0, byte}));
        network.Advance(30);
    }
    network.Advance(100);
    EXPECT_THAT(network.TimesOf(PacketType::None, CLIENT), ElementsAre(100, 130));
    EXPECT_THAT(network.sent.front().bytes, ElementsAre(0, 1));
}

TEST(Connections, ALateHandshakeResetsBothSidesOnce) {
    Pair pair;
    EXPECT_TRUE(pair.client.Send({1}));
    pair.network.Advance(50);
    // A handshake whose four bytes differ from those the client joined with reads as a new join,
    // unlike a repeated copy of the same handshake.
    pair.Forge({3, 9, 9, 9, 9});
    pair.network.Advance(1000);
    EXPECT_THAT(pair.server.story, ElementsAre("established", "closed", "established"));
    EXPECT_THAT(pair.client.story, ElementsAre("established", "closed", "established"));
    // So that the log can say so, and not take it for a peer that left.
    EXPECT_THAT(pair.server.violations, ElementsAre(Violation{CLIENT, ViolationReason::Rehandshake}));
    EXPECT_THAT(pair.client.violations, ElementsAre(Violation{SERVER, ViolationReason::Rehandshake}));

    EXPECT_TRUE(pair.client.Send({2}));
    pair.network.Advance(1);
    // The numbering starts over with the new connection: this message carries number 0, as the
    // first one did. The server still delivers it, so it has not kept the old connection's record
    // of number 0 as received.
    EXPECT_THAT(pair.network.sent.back().bytes, ElementsAre(1, 0, 0, 2));
    EXPECT_THAT(pair.server.received, ElementsAre(Bytes{1}, Bytes{2}));
}

// An end that splits messages for one that puts none together would resend each until it gave up. The other end says
// so, ends the connection at once, and tells the first.
TEST(Connections, AMessageSplitForAPeerThatSplitsNothingEndsTheConnectionAtOnce) {
    // The first configuration is the server's and the second the client's. A Pair given only one
    // uses it for both ends.
    Pair pair({.MaximumSegments = 255}, {});
    EXPECT_TRUE(pair.server.Send(Bytes(4000, 7)));
    pair.network.Advance(10);
    EXPECT_THAT(pair.client.violations, ElementsAre(Violation{SERVER, ViolationReason::SegmentationMismatch, "4"}));
    EXPECT_THAT(pair.client.story, ElementsAre("established", "closed"));
    EXPECT_THAT(pair.server.story, ElementsAre("established", "closed"));
    EXPECT_THAT(pair.server.violations, ElementsAre(Violation{CLIENT, ViolationReason::PeerDisconnect}));
    EXPECT_THAT(pair.client.received, IsEmpty());
}

// The handshake goes out again, with the same bytes, until the server is heard from. The server answers a copy with a
// keep-alive, which completes the join as well as its lost answer would have.
TEST(Connections, AJoinSurvivesLostHandshakesAndLostAnswers) {
    struct Loss {
        EndPoint from;
        int firstLost; // Of all that it sends.
        std::vector<int64_t> sent;
    };
    const Loss losses[] = {
        {CLIENT, 0, {0}},      {CLIENT, 1, {0, 250}},      {CLIENT, 3, {0, 250, 500, 750}},
        {SERVER, 1, {0, 250}}, {SERVER, 2, {0, 250, 500}},
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(&loss - losses);
        SimulatedNetwork network;
        Peer server(network, SERVER);
        Peer client(network, CLIENT);
        int lost = 0;
        network.router = [&](const Datagram& datagram) {
            // The count goes up only for datagrams from the losing side, because the first
            // condition lets the others through before it is reached. With {CLIENT, 3} the copies
            // at 0, 250 and 500 ms are lost and the one at 750 arrives.
            return datagram.from != loss.from || lost++ >= loss.firstLost;
        };
        client.Dial(SERVER);
        network.Advance(2000);
        EXPECT_TRUE(client.Send({1}));
        EXPECT_TRUE(server.Send({2}));
        network.Advance(100);

        const std::vector<Datagram> handshakes = network.SentOfType(PacketType::Handshake, CLIENT);
        EXPECT_EQ(network.TimesOf(PacketType::Handshake, CLIENT), loss.sent);
        // The bytes have to match, because a handshake with different ones would reset a server
        // that had already accepted the first, and its story would show a second "established".
        for (const Datagram& handshake : handshakes) EXPECT_EQ(handshake.bytes, handshakes.front().bytes);
        EXPECT_THAT(server.story, ElementsAre("established"));
        EXPECT_THAT(client.story, ElementsAre("established"));
        EXPECT_THAT(server.received, ElementsAre(Bytes{1}));
        EXPECT_THAT(client.received, ElementsAre(Bytes{2}));
    }
}

TEST(Connections, AJoinThatIsNeverAnsweredEndsWithTheTimeOut) {
    SimulatedNetwork network;
    Peer client(network, CLIENT);
    client.Dial(SERVER);
    network.Advance(20'000);
    // Handshakes repeat every 250 ms without backing off: 15,000 / 250 + 1 = 61, counting the one
    // at 0. The 5 s left of the advance show that they stop once the client gives up.
    EXPECT_EQ(network.TimesOf(PacketType::Handshake, CLIENT).size(), 61u);
    EXPECT_THAT(client.story, ElementsAre("closed"));
    EXPECT_THAT(client.violations, ElementsAre(Violation{SERVER, ViolationReason::Timeout}));
}

// The server's traffic shows that it took the handshake, so its answer is not needed, and is no reset when it comes.
TEST(Connections, AClientConnectsThoughTheAnswerToItsHandshakeIsLostOrLate) {
    for (const bool comesLate : {false, true}) {
        SimulatedNetwork network;
        Peer server(network, SERVER);
        Peer client(network, CLIENT);
        std::optional<Bytes> answer;
        network.router = [&](const Datagram& datagram) {
            // Only the server's first handshake answer is kept and dropped. Once it is stored,
            // everything passes, including the copy sent late below.
            if (answer || datagram.from != SERVER || datagram.Type() != PacketType::Handshake) return true;
            answer = datagram.bytes;
            return false;
        };
        client.Dial(SERVER);
        network.Advance(2);
        std::vector<Bytes> sent;
        for (uint8_t number = 0; number < 40; ++number) {
            sent.push_back({number});
            // The client has heard nothing from the server when the first of these is sent, yet
            // the send must be accepted and keep its place in the order.
            EXPECT_TRUE(client.Send(sent.back()));
            EXPECT_TRUE(server.Send(sent.back()));
            network.Advance(100);
            // By now the client has long been connected through the server's other traffic. The
            // answer was stored during the first 2 ms, so it is there to send.
            if (comesLate && number == 20) network.Send(SERVER, CLIENT, *answer);
        }
        network.Advance(5000);

        EXPECT_EQ(server.received, sent);
        EXPECT_EQ(client.received, sent);
        EXPECT_THAT(server.story, ElementsAre("established"));
        EXPECT_THAT(client.story, ElementsAre("established"));
        EXPECT_THAT(server.violations, IsEmpty());
        EXPECT_THAT(client.violations, IsEmpty());
    }
}

// The old and new connections share a remote end point, so work on the old handle has to be
// matched to the connection itself. Looking it up by end point would send on, or close, the new
// one.
TEST(Connections, AReplacedConnectionCannotHarmItsSuccessor) {
    Pair pair;
    const ConnectionPtr stale = pair.client.connection;
    pair.client.Dial(SERVER);
    pair.network.Advance(2);
    // The call reports success although the message goes nowhere: the server receives only the 2
    // sent on the new connection.
    EXPECT_TRUE(pair.client.manager.SendAsync(stale, Bytes{1}, true));
    EXPECT_TRUE(pair.client.manager.DisconnectAsync(stale));
    EXPECT_TRUE(pair.client.Send({2}));
    pair.network.Advance(50);
    EXPECT_EQ(pair.client.manager.Connections().Find(SERVER), pair.client.connection);
    EXPECT_EQ(pair.client.manager.Connections().ConnectionsBySignature().size(), 1u);
    EXPECT_THAT(pair.server.received, ElementsAre(Bytes{2}));
}

TEST(Connections, EveryWayOfClosingReleasesEverything) {
    // The four ways are a datagram from the peer, too many datagrams from it, the server's own
    // call and a time-out. The last works because the client is stopped and the 200 ms exceed the
    // time-out of 100.
    const std::function<void(Pair&)> closings[] = {
        [](Pair& pair) { pair.Forge({5}); },
        [](Pair& pair) {
            while (pair.server.story.size() < 2) pair.Forge({4}); // A flood.
        },
        [](Pair& pair) { EXPECT_TRUE(pair.server.manager.DisconnectAsync(pair.server.connection)); },
        [](Pair& pair) { pair.network.Advance(200); },
    };
    for (const auto& close : closings) {
        Pair pair({.MaximumSegments = 4, .Connection = {.TimeoutMilliseconds = 100}});
        // A stopped client acknowledges nothing, so the server's split message stays pending until
        // the connection closes.
        pair.client.manager.StopAsync();
        EXPECT_TRUE(pair.server.Send(Bytes(2000)));
        // One segment of a message that is never completed, followed by a reliable message
        // numbered ahead of the expected 0, which has to wait in the reorder buffer.
        pair.Forge({6, 1, 0, 0, 2});
        pair.Forge({1, 5, 0});
        const NerivoConnection& connection = *pair.server.connection;
        // Makes sure there is something to release; otherwise the checks after closing would pass
        // on a connection that never held anything.
        ASSERT_TRUE(connection.Splitter && connection.Reassembler && !connection.ReorderBuffer.empty());

        close(pair);
        pair.network.Advance(1);
        EXPECT_EQ(connection.State, ConnectionState::Disconnected);
        EXPECT_FALSE(connection.Splitter || connection.Reassembler || !connection.ReorderBuffer.empty());
        EXPECT_EQ(connection.PendingReliableQueue.Count(), 0u);
        EXPECT_THAT(pair.server.story, ElementsAre("established", "closed"));
    }
}

TEST(Connections, TheRegistryStaysDenseAndKeepsACollidingSignature) {
    ConnectionManager registry;
    std::vector<uint64_t> collisions;
    registry.SignatureCollisionDetected.Add([&](uint64_t signature) { collisions.push_back(signature); });
    const ConnectionPtr first = registry.GetOrAdd(SERVER, 1, 0).first;
    const ConnectionPtr second = registry.CreateNew(CLIENT, 2, 0);
    const ConnectionPtr third = registry.GetOrAdd(STRANGER, 1, 0).first;
    // Asking again for a known end point returns the connection it already has. The signature 2 is
    // reported all the same, which is why the collisions are 1, from the third connection, and
    // then 2.
    EXPECT_EQ(registry.GetOrAdd(CLIENT, 2, 0), std::pair(second, true));
    EXPECT_THAT(collisions, ElementsAre(1, 2));

    EXPECT_TRUE(registry.Remove(*first));
    EXPECT_FALSE(registry.Remove(*first));
    // The last connection moves into the gap, so removal does not shift the rest: first, second,
    // third becomes third, second. The moved connection's stored index has to follow, or its own
    // removal would hit the wrong slot.
    EXPECT_THAT(registry.Connections(), ElementsAre(third, second));
    EXPECT_EQ(third->ConnectionsIndex, 0);
    EXPECT_EQ(first->ConnectionsIndex, NerivoConnection::UnsetConnectionsIndex);
    // The removed connection had the same signature, and its removal must not take away the entry
    // that third still needs.
    EXPECT_EQ(registry.ConnectionsBySignature().at(1), third);
}

TEST(Manager, RefusesCallsThatComeOutOfTurn) {
    EXPECT_THROW(NerivoManager({}), std::invalid_argument);
    // One millisecond over the limit; the Pair below shows that 300,000 itself is accepted.
    EXPECT_THROW(NerivoManager({.BindEndPoints = {SERVER}, .SegmentAssemblyTimeoutMilliseconds = 300'001}),
                 std::out_of_range);

    Pair pair({.SegmentAssemblyTimeoutMilliseconds = 300'000});
    NerivoManager& manager = pair.client.manager;
    EXPECT_EQ(manager.StartAsync().Message, "Engine is already running.");
    manager.StopAsync();
    EXPECT_EQ(pair.client.Send({1}).Message, "Engine is not running.");
    EXPECT_EQ(manager.ConnectAsync(SERVER).Outcome.Message, "Engine not started.");
    EXPECT_EQ(manager.DisconnectAsync(pair.client.connection).Code, StatusCode::SocketError);

    EXPECT_TRUE(manager.StartAsync());
    // The connection made before the stop still works after the restart, without a new handshake.
    EXPECT_TRUE(pair.client.Send({2}));
    // Disposing comes straight after the send, before the clock moves, and the accepted message
    // must still reach the server. The 1 refused while stopped must not turn up later.
    manager.Dispose();
    pair.network.Advance(1);
    EXPECT_THAT(pair.server.received, ElementsAre(Bytes{2}));
    EXPECT_EQ(manager.StartAsync().Code, StatusCode::ObjectDisposed);
    // Neither stopping nor disposing reports the connection as closed.
    EXPECT_THAT(pair.client.story, ElementsAre("established"));
}

// The system's loops keep at most one wake queued, and take it off the queue as it starts to run. This one serves it
// when the test says, so that the test can send while a turn is due.
class HeldWakeLoop final : public IEventLoop {
public:
    explicit HeldWakeLoop(std::unique_ptr<IEventLoop> inner) : m_inner(std::move(inner)) {}

    // Whether a wake was due.
    bool ServeWake() {
        // The flag is cleared before the turn runs, so a wake asked for during the turn counts as
        // a new one. Clearing it afterwards would lose that wake.
        if (!std::exchange(m_isWakeDue, false)) return false;
        m_inner->Invoke(m_onWake);
        return true;
    }

    Ticks Now() const override { return m_inner->Now(); }
    std::unique_ptr<ITimer> MakeTimer(std::function<void()> onFire) override {
        return m_inner->MakeTimer(std::move(onFire));
    }
    std::unique_ptr<IDatagramSocket> Bind(const EndPoint& local, const SocketOptions& options,
                                          std::error_code& error) override {
        return m_inner->Bind(local, options, error);
    }
    void Start(std::function<void()> onWake) override {
        // The handler is copied before it is moved on: ServeWake needs it here, and the inner loop
        // still gets its own.
        m_onWake = onWake;
        m_inner->Start(std::move(onWake));
    }
    void Stop() override { m_inner->Stop(); }
    // Not passed to the inner loop, so no turn runs by itself. Several wakes before the next
    // ServeWake become one.
    void Wake() override { m_isWakeDue = true; }
    void Invoke(const std::function<void()>& work) override { m_inner->Invoke(work); }
    bool IsCurrentThread() const override { return m_inner->IsCurrentThread(); }
    bool IsSendingBehind() override { return isSendingBehind; }

    // As when the system has not yet taken what the sockets gave it.
    bool isSendingBehind = false;

private:
    std::unique_ptr<IEventLoop> m_inner;
    std::function<void()> m_onWake;
    bool m_isWakeDue = false;
};

// A server's tick hands over more than one turn runs. What the next tick hands over while the last of that is due must
// leave with the turn after, not wait for a tick that sends again.
TEST(Manager, SendsHandedOverWhileATurnIsDueAreNotLeftBehind) {
    constexpr uint32_t TICK = 1000;
    SimulatedNetwork network;
    // With the packet limit on, a whole tick sent in one instant could be refused for its rate,
    // which is not what is tested here.
    const NerivoConfig unpaced{
        .Security = {.MaximumPacketsPerSecond = SecurityConfig::DisabledMaximumPacketsPerSecond}};
    auto held = std::make_unique<HeldWakeLoop>(network.MakeLoop(SERVER.Address.ToString()));
    // Taken before the pointer is moved away. The loop object itself stays where it is, now owned
    // by the server's side, so the reference holds as long as the server does.
    HeldWakeLoop& loop = *held;
    Peer server(network, SERVER, unpaced, std::move(held));
    Peer client(network, CLIENT, unpaced);
    client.Dial(SERVER);
    network.Advance(2);
    ASSERT_TRUE(server.connection);

    for (uint32_t number = 0; number < TICK; ++number) ASSERT_TRUE(server.Send(Numbered(number), false));
    // Exactly one turn, which leaves part of the 1,000 messages queued. The next send then meets a
    // turn that is already due.
    ASSERT_TRUE(loop.ServeWake());
    ASSERT_TRUE(server.Send(Numbered(TICK), false));
    int turns = 1;
    while (loop.ServeWake()) ++turns;
    network.Advance(1);

    ASSERT_EQ(client.received.size(), TICK + 1) << "after " << turns << " turns";
    EXPECT_EQ(client.received.back(), Numbered(TICK));
}

// While the system has not taken what was sent, a tick's sends wait for it rather than hold up the thread that reads
// the socket, and leave in order once the loop wakes the manager for the room.
TEST(Manager, SendsWaitForRoomWithoutHoldingUpWhatArrives) {
    constexpr uint32_t TICK = 300;
    SimulatedNetwork network;
    const NerivoConfig unpaced{
        .Security = {.MaximumPacketsPerSecond = SecurityConfig::DisabledMaximumPacketsPerSecond}};
    auto held = std::make_unique<HeldWakeLoop>(network.MakeLoop(SERVER.Address.ToString()));
    HeldWakeLoop& loop = *held;
    Peer server(network, SERVER, unpaced, std::move(held));
    Peer client(network, CLIENT, unpaced);
    client.Dial(SERVER);
    network.Advance(2);
    ASSERT_TRUE(server.connection);

    loop.isSendingBehind = true;
    for (uint32_t number = 0; number < TICK; ++number) ASSERT_TRUE(server.Send(Numbered(number), false));
    // This ends only because the manager stops asking for wakes while the loop is behind; if it
    // kept asking, the test would never leave the loop.
    while (loop.ServeWake()) {
    }
    ASSERT_TRUE(client.Send(Numbered(TICK), false));
    network.Advance(1);
    EXPECT_THAT(client.received, IsEmpty());
    EXPECT_THAT(server.received, ElementsAre(Numbered(TICK)));

    loop.isSendingBehind = false;
    // Clearing the flag tells the manager nothing, so the test gives the wake that a real loop
    // gives once there is room.
    loop.Wake();
    while (loop.ServeWake()) {
    }
    network.Advance(1);
    ASSERT_EQ(client.received.size(), TICK);
    for (uint32_t number = 0; number < TICK; ++number) EXPECT_EQ(client.received[number], Numbered(number));
}

} // namespace
} // namespace nerivo::test
