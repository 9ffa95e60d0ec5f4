// Real sockets and real threads. These are the cases that the thread sanitizer is for.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <numeric>
#include <thread>

#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "transport/support/simulated_peer.h"

namespace {

// Loopback never runs out of room, so the system refuses the batches for this port as it would a full socket's.
std::atomic<uint16_t> g_fullPort = 0;
std::atomic<int> g_refusedCalls = 0;
// What the sender's telemetry counted as sent while the system refused.
std::atomic<const nerivo::Telemetry*> g_watched = nullptr;
std::atomic<int64_t> g_mostCountedWhileRefusing = 0;

// The next batch sent is held in its system call until the test lets it go.
std::atomic<bool> g_holdsNext = false;
std::mutex g_holdMutex;
std::condition_variable g_holdChanged;
bool g_isHeld = false, g_isReleased = false;

void HoldHere() {
    std::unique_lock lock(g_holdMutex);
    g_isHeld = true;
    g_holdChanged.notify_all();
    g_holdChanged.wait(lock, [] { return g_isReleased; });
}

// Or every batch, each held until the test lets that one go; the test learns from them whose datagrams each carries.
struct HeldCall {
    std::vector<uint16_t> ports;
    bool isReleased = false;
};
std::atomic<bool> g_holdsEvery = false;
std::deque<HeldCall> g_heldCalls; // Guarded by g_holdMutex, as is the rest.

void HoldEvery(const mmsghdr* messages, unsigned int count) {
    std::unique_lock lock(g_holdMutex);
    HeldCall& call = g_heldCalls.emplace_back();
    for (unsigned int index = 0; index < count; ++index)
        call.ports.push_back(ntohs(static_cast<const sockaddr_in*>(messages[index].msg_hdr.msg_name)->sin_port));
    g_holdChanged.notify_all();
    g_holdChanged.wait(lock, [&call] { return call.isReleased || !g_holdsEvery; });
}

bool IsFor(const mmsghdr& message, uint16_t port) {
    const auto* address = static_cast<const sockaddr_in*>(message.msg_hdr.msg_name);
    return address && address->sin_family == AF_INET && ntohs(address->sin_port) == port;
}

// The sending thread waits in its system call for this port until it is let go, as one that a busy machine has taken
// off its core would.
std::atomic<uint16_t> g_heldPort = 0;
std::mutex g_portHoldMutex;
std::condition_variable g_portHoldChanged;
bool g_isPortHeld = false, g_wasPortHeld = false;

void WaitWhilePortHeld() {
    std::unique_lock lock(g_portHoldMutex);
    g_wasPortHeld = true;
    g_portHoldChanged.notify_all();
    g_portHoldChanged.wait(lock, [] { return !g_isPortHeld; });
}

// Holds the sending thread's calls for a port from Start until Release, or until it is destroyed.
struct SendingHold {
    void Start(uint16_t port) {
        {
            std::lock_guard lock(g_portHoldMutex);
            g_isPortHeld = true;
            g_wasPortHeld = false;
        }
        g_heldPort = port;
    }
    bool IsHeld() {
        std::unique_lock lock(g_portHoldMutex);
        return g_portHoldChanged.wait_for(lock, std::chrono::minutes(1), [] { return g_wasPortHeld; });
    }
    void Release() {
        g_heldPort = 0;
        {
            std::lock_guard lock(g_portHoldMutex);
            g_isPortHeld = false;
        }
        g_portHoldChanged.notify_all();
    }
    ~SendingHold() { Release(); }
};

// What one socket of a loop's did with the system, in order, and on which thread: the datagrams that a call gave it to
// send, or whether a read found one.
struct SocketCall {
    bool isSend;
    unsigned int datagrams;
    std::thread::id thread;
};
std::atomic<uint16_t> g_recordedPort = 0;
std::mutex g_recordMutex;
std::vector<SocketCall> g_recorded;

void Record(int socket, bool isSend, unsigned int datagrams) {
    const uint16_t port = g_recordedPort;
    if (port == 0) return;
    const int savedErrno = errno;
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    const bool isRecorded = getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
                            address.sin_family == AF_INET && ntohs(address.sin_port) == port;
    errno = savedErrno;
    if (!isRecorded) return;
    std::lock_guard lock(g_recordMutex);
    g_recorded.push_back({isSend, datagrams, std::this_thread::get_id()});
}

} // namespace

extern "C" ssize_t recvfrom(int socket, void* buffer, size_t size, int flags, sockaddr* source, socklen_t* sourceSize) {
    using Real = ssize_t(int, void*, size_t, int, sockaddr*, socklen_t*);
    static Real* const real = reinterpret_cast<Real*>(dlsym(RTLD_NEXT, "recvfrom"));
    const ssize_t received = real(socket, buffer, size, flags, source, sourceSize);
    Record(socket, false, received >= 0 ? 1 : 0);
    return received;
}

extern "C" int sendmmsg(int socket, mmsghdr* messages, unsigned int count, int flags) {
    using Real = int(int, mmsghdr*, unsigned int, int);
    static Real* const real = reinterpret_cast<Real*>(dlsym(RTLD_NEXT, "sendmmsg"));
    if (g_holdsNext.exchange(false)) HoldHere();
    if (g_holdsEvery) HoldEvery(messages, count);
    if (const uint16_t held = g_heldPort; count > 0 && held != 0 && IsFor(messages[0], held)) WaitWhilePortHeld();
    if (count > 0 && IsFor(messages[0], g_fullPort)) {
        ++g_refusedCalls;
        if (const nerivo::Telemetry* watched = g_watched.load())
            g_mostCountedWhileRefusing = std::max(g_mostCountedWhileRefusing.load(), watched->PacketsOut());
        errno = EAGAIN;
        return -1;
    }
    Record(socket, true, count); // Before the peer can have them.
    return real(socket, messages, count, flags);
}

namespace nerivo::test {
namespace {

// Counts events on a manager's thread, for the test's thread to wait on.
class Tally {
public:
    void Add() {
        std::lock_guard lock(m_mutex);
        ++m_count;
        m_changed.notify_all();
    }

    bool Reaches(int count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::minutes(1), [&] { return m_count >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

NerivoConfig OnLoopback() {
    // Patient, because a busy machine can hold a thread up for seconds.
    return {.BindEndPoints = {At("127.0.0.1", 0)},
            .MaximumSegments = 8,
            .MaximumConcurrentSegmentAssembliesPerConnection = 0,
            .EnableTelemetry = true,
            .Connection = {.TimeoutMilliseconds = 120'000},
            .Reliable = {.MaximumRetries = 1000},
            .Security = {.MaximumPacketsPerSecond = 0, .MaximumBytesPerSecond = 0}};
}

void Echo(NerivoManager& server) {
    server.PacketReceived.Add(
        [&server](const auto& event) { (void)server.SendAsync(event.Connection, event.Payload, event.IsReliable); });
}

// A socket of the loop's on an IPv4 loopback port that the system chooses; none, and the test failed, if it refuses.
std::unique_ptr<IDatagramSocket> BindOnLoopback(IEventLoop& loop) {
    std::error_code error;
    std::unique_ptr<IDatagramSocket> socket = loop.Bind(At("127.0.0.1", 0), {}, error);
    EXPECT_TRUE(socket) << error.message();
    return socket;
}

bool CanBindV6() {
    std::error_code error;
    const auto loop = MakeAsioEventLoop();
    return loop->Bind(At("::1", 0), {}, error) != nullptr;
}

// A port that no socket holds on any address of either family just now. One that the system hands to a socket on
// 127.0.0.1 is known free on that address only: a socket on another loopback address or on IPv6 may hold it already (a
// crowd bench's clients hold thousands), and the IPv6 wildcard, which takes IPv4 as well, would then be refused it.
uint16_t FreePort(bool hasV6) {
    std::error_code error;
    const auto loop = MakeAsioEventLoop();
    const auto probe = loop->Bind(hasV6 ? EndPoint{IpAddress::AnyV6(), 0} : At("127.0.0.1", 0), {}, error);
    return probe ? probe->LocalEndPoint().Port : 0;
}

// Starts a manager on all of the end points that `at` gives for one port, and returns the port, or 0 if none could be
// had for all of them. A free port is free only until it is bound: any socket on the machine can take it in between,
// on either family, and the manager then reports that end point as failed and starts without it. So it is started
// again on another port until it holds every end point.
uint16_t StartOnOnePort(NerivoManager& manager, const std::function<std::vector<EndPoint>(uint16_t)>& at) {
    constexpr int ATTEMPTS = 100;
    const bool hasV6 = CanBindV6();
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const std::vector<EndPoint> wanted = at(FreePort(hasV6));
        manager.Reconfigure([&](NerivoConfig& config) { config.BindEndPoints = wanted; });
        if (!manager.StartAsync()) continue;
        if (manager.LocalEndPoints() == wanted) return wanted[0].Port;
        manager.StopAsync();
    }
    return 0;
}

TEST(Loopback, MessagesFromSeveralThreadsArriveInEachThreadsOrder) {
    constexpr int THREADS = 4, EACH = 250;
    std::vector<int> next(THREADS);
    Tally received;
    NerivoManager server(OnLoopback()), client(OnLoopback());
    server.PacketReceived.Add([&](const auto& event) {
        EXPECT_EQ(event.Payload[1], next.at(event.Payload[0])++);
        received.Add();
    });
    ASSERT_TRUE(server.StartAsync() && client.StartAsync());
    const ConnectionPtr connection = client.ConnectAsync(server.LocalEndPoints()[0]).Connection;

    std::vector<std::jthread> senders;
    for (uint8_t thread = 0; thread < THREADS; ++thread) {
        senders.emplace_back([&, thread] {
            for (uint8_t i = 0; i < EACH; ++i) {
                Bytes payload = {thread, i};
                payload.resize(i % 10 == 0 ? 3000 : 2);
                while (client.SendAsync(connection, payload, true).Code == StatusCode::Backpressure)
                    std::this_thread::yield();
            }
        });
    }
    EXPECT_TRUE(received.Reaches(THREADS * EACH));
    client.StopAsync();
}

TEST(Loopback, ManagersCanBeStoppedAndDestroyedInMidFlight) {
    for (int round = 0; round < 20; ++round) {
        NerivoConfig config = OnLoopback();
        config.LatencySimulator = {.IsEnabled = round % 2 == 1, .JitterMilliseconds = 3};
        config.NatTraversal = {NatTraversalMode::FullCone, 3, 1, 1000, {round % 4 == 0 ? 0u : 60'000u}};
        Tally echoes;
        auto server = std::make_unique<NerivoManager>(config);
        NerivoManager client(config);
        Echo(*server);
        client.PacketReceived.Add([&](const auto&) { echoes.Add(); });
        ASSERT_TRUE(server->StartAsync() && client.StartAsync());
        const EndPoint address = server->LocalEndPoints()[0];
        const ConnectionPtr connection = client.ConnectAsync(address).Connection;

        const std::jthread sender([&](std::stop_token stop) {
            for (uint32_t i = 0; !stop.stop_requested(); ++i) {
                (void)client.SendAsync(connection, Numbered(i, i % 3 == 0 ? 2500 : 40), i % 2 == 0);
                client.Invoke([] {});
            }
        });
        ASSERT_TRUE(echoes.Reaches(20));
        client.Reconfigure([](NerivoConfig& live) { live.Reliable.MaximumPending = 100; });
        server->Security().AddToBlacklist(round + 1);
        EXPECT_GT(server->Telemetry().PacketsIn(), 0);
        server.reset();

        EXPECT_TRUE(client.ConnectAsync(address).Outcome); // Nobody answers, so it is left punching.
        client.StopAsync();
        EXPECT_TRUE(client.StartAsync());
        EXPECT_TRUE(client.DisconnectAsync(connection));
        client.Dispose();
    }
}

// What a handler sends waits for the end of its turn and then leaves from another thread, a batch at a time, and the
// loop's thread does not wait for it. None of it may be lost or reordered on the way, nor when the socket closes at
// once behind it.
TEST(Loopback, WhatAHandlerSendsLeavesInOrderEvenWhenItsManagerStopsRightAfter) {
    constexpr uint32_t REPLIES = 300; // Several batches' worth.
    for (int round = 0; round < 5; ++round) {
        Tally replied, received;
        uint32_t next = 0;
        NerivoManager server(OnLoopback()), client(OnLoopback());
        server.PacketReceived.Add([&](const auto& event) {
            for (uint32_t i = 0; i < REPLIES; ++i) (void)server.SendAsync(event.Connection, Numbered(i, 8), false);
            replied.Add();
        });
        client.PacketReceived.Add([&](const auto& event) {
            EXPECT_EQ(Bytes(event.Payload.begin(), event.Payload.end()), Numbered(next++, 8));
            received.Add();
        });
        ASSERT_TRUE(server.StartAsync() && client.StartAsync());
        const ConnectionPtr connection = client.ConnectAsync(server.LocalEndPoints()[0]).Connection;
        ASSERT_TRUE(client.SendAsync(connection, Bytes{1}, true));

        ASSERT_TRUE(replied.Reaches(1));
        server.StopAsync();
        EXPECT_TRUE(received.Reaches(REPLIES)) << "round " << round << ": " << next << " arrived";
        client.StopAsync();
        EXPECT_EQ(next, REPLIES);
    }
}

// The sending thread learns of a refusal after the loop's thread has handed the datagram over, and the telemetry never
// counts it, not even for a while.
TEST(Loopback, DatagramsThatTheSystemRefusesAreNotCountedAsSent) {
    constexpr int REPLIES = 300;
    Tally replied;
    int64_t packetsBefore = 0, bytesBefore = 0;
    NerivoManager server(OnLoopback()), client(OnLoopback());
    server.PacketReceived.Add([&](const auto& event) {
        packetsBefore = server.Telemetry().PacketsOut();
        bytesBefore = server.Telemetry().BytesOut();
        g_mostCountedWhileRefusing = packetsBefore;
        g_watched = &server.Telemetry();
        g_fullPort = event.Connection->RemoteEndPoint.Port;
        for (int i = 0; i < REPLIES; ++i) (void)server.SendAsync(event.Connection, Numbered(i, 8), false);
        replied.Add();
    });
    Tally established;
    client.ConnectionEstablished.Add([&](const auto&) { established.Add(); });
    ASSERT_TRUE(server.StartAsync() && client.StartAsync());
    g_refusedCalls = 0;
    const ConnectionPtr connection = client.ConnectAsync(server.LocalEndPoints()[0]).Connection;
    ASSERT_TRUE(established.Reaches(1)); // So the server's answer has left before its sends are refused.
    ASSERT_TRUE(client.SendAsync(connection, Bytes{1}, false));

    ASSERT_TRUE(replied.Reaches(1));
    server.StopAsync(); // Its sockets close once the sending thread has done with them.
    g_fullPort = 0;
    g_watched = nullptr;
    EXPECT_GE(g_refusedCalls.load(), REPLIES);
    EXPECT_EQ(g_mostCountedWhileRefusing.load(), packetsBefore);
    EXPECT_EQ(server.Telemetry().PacketsOut(), packetsBefore);
    EXPECT_EQ(server.Telemetry().BytesOut(), bytesBefore);
    client.StopAsync();
}

// A plain socket on loopback that collects what reaches it.
class Destination {
public:
    Destination() : m_socket(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t size = sizeof(address);
        EXPECT_EQ(bind(m_socket, reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        m_endPoint = At("127.0.0.1", ntohs(address.sin_port));
    }
    ~Destination() { close(m_socket); }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    int Socket() const { return m_socket; }
    const EndPoint& Address() const { return m_endPoint; }
    const std::vector<uint8_t>& Received() const { return m_received; }

    // Each datagram is one byte, its number.
    void SendTo(uint16_t port, uint8_t number) const {
        const sockaddr_in to{
            .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        EXPECT_EQ(sendto(m_socket, &number, 1, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to)), 1);
    }
    void Collect() {
        uint8_t byte = 0;
        while (recv(m_socket, &byte, 1, 0) == 1) m_received.push_back(byte);
    }

private:
    int m_socket;
    EndPoint m_endPoint;
    std::vector<uint8_t> m_received;
};

// Waits for the destinations' datagrams until done says enough; false if none came for a minute.
bool CollectUntil(std::vector<std::unique_ptr<Destination>>& destinations, const std::function<bool()>& done) {
    std::vector<pollfd> polled;
    for (const auto& destination : destinations) polled.push_back({destination->Socket(), POLLIN, 0});
    while (!done()) {
        if (poll(polled.data(), polled.size(), 60'000) <= 0) return false;
        for (const auto& destination : destinations) destination->Collect();
    }
    return true;
}

void ReleaseHeld() {
    {
        std::lock_guard lock(g_holdMutex);
        g_isReleased = true;
    }
    g_holdChanged.notify_all();
}

// Lets every held call go when a test ends, even by a failed assertion, so that its socket can wait for what it sent.
struct ReleasesAllHeld {
    ~ReleasesAllHeld() { Release(); }
    void Release() {
        {
            std::lock_guard lock(g_holdMutex);
            g_isReleased = true;
            g_holdsEvery = false;
        }
        g_holdsNext = false;
        g_holdChanged.notify_all();
    }
};

bool WaitUntilHeld() {
    std::unique_lock lock(g_holdMutex);
    return g_holdChanged.wait_for(lock, std::chrono::minutes(1), [] { return g_isHeld; });
}

// A crowd's datagrams leave through more than one sending thread where there are cores for it. One whose system call
// is held up holds up only its share of the destinations, and every destination still gets its datagrams in order,
// as it does from the one thread of a machine with one core.
TEST(Loopback, ADestinationHeldUpInTheSystemLeavesTheOthersTheirDatagramsInOrder) {
    const bool hasTwoSendingThreads = std::thread::hardware_concurrency() > 1;
    constexpr size_t DESTINATIONS = 32, EACH = 20; // Several batches for each thread.
    std::vector<std::unique_ptr<Destination>> destinations;
    for (size_t index = 0; index < DESTINATIONS; ++index) destinations.push_back(std::make_unique<Destination>());
    const auto allArrived = [&](const auto& destination) { return destination->Received().size() == EACH; };

    const auto loop = MakeAsioEventLoop();
    std::unique_ptr<IDatagramSocket> socket = BindOnLoopback(*loop);
    ASSERT_TRUE(socket);
    ReleasesAllHeld releasesAllHeld; // Before the socket goes.
    std::atomic<size_t> sent = 0, sentBytes = 0;
    ASSERT_TRUE(socket->SetSentHandler([&](size_t bytes) {
        ++sent;
        sentBytes += bytes;
    }));
    loop->Start([&] {
        for (uint8_t number = 0; number < EACH; ++number) {
            for (const auto& destination : destinations)
                EXPECT_FALSE(socket->SendTo(destination->Address(), {&number, 1}));
        }
    });
    g_isHeld = g_isReleased = false;
    g_holdsNext = true;
    loop->Wake();
    ASSERT_TRUE(WaitUntilHeld());

    const bool someArrivedWhileHeld = !hasTwoSendingThreads || CollectUntil(destinations, [&] {
        return std::ranges::any_of(destinations, allArrived);
    });
    ReleaseHeld();
    EXPECT_TRUE(someArrivedWhileHeld);
    EXPECT_TRUE(CollectUntil(destinations, [&] { return std::ranges::all_of(destinations, allArrived); }));
    loop->Stop();
    socket.reset();

    std::vector<uint8_t> inOrder(EACH);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    for (const auto& destination : destinations) EXPECT_EQ(destination->Received(), inOrder);
    EXPECT_EQ(sent.load(), DESTINATIONS * EACH);
    EXPECT_EQ(sentBytes.load(), DESTINATIONS * EACH);
}

// A tick of a crowd of 2,000 sends some 4 MB. While the sending thread is still at it, the manager's thread must go on
// reading, or what arrives meanwhile reaches the game a frame late: what a handler sends makes it wait no sooner than
// at 4 MB in hand, and what the game sends past 2 MB waits in the manager's queue. Once the sending thread has caught
// up, the game's sends leave without anything else waking the manager.
TEST(Loopback, ReadingGoesOnWhileTheSendingThreadWorksThroughACrowdsTick) {
    constexpr int HELD =
        64; // A batch that the sockets hand over at once: the sending thread waits in the system with it.
    struct Case {
        const char* from;
        bool isFromTheGame;
        int datagrams; // Of 1,000 bytes, after the held batch.
    };
    for (const Case& sends : {Case{"a handler", false, 3000}, Case{"the game", true, 6000}}) {
        SCOPED_TRACE(sends.from);
        Tally received, established, ran;
        ConnectionPtr toClient;
        NerivoManager server(OnLoopback()), client(OnLoopback());
        SendingHold hold; // Let go before the managers stop.
        const auto sendToClient = [&](int count) {
            for (int i = 0; i < count; ++i) (void)server.SendAsync(toClient, Numbered(i, 1000), false);
        };
        server.PacketReceived.Add([&](const auto& event) {
            if (event.Payload[0] == 0) {
                toClient = event.Connection;
                hold.Start(toClient->RemoteEndPoint.Port);
                sendToClient(HELD);
                EXPECT_TRUE(hold.IsHeld()); // With nothing more in hand, however soon the system took the thread up.
            }
            received.Add();
            if (event.Payload[0] == 0 && !sends.isFromTheGame) sendToClient(sends.datagrams);
        });
        server.PacketSent.Add([&](const auto&) { ran.Add(); });
        client.ConnectionEstablished.Add([&](const auto&) { established.Add(); });
        ASSERT_TRUE(server.StartAsync() && client.StartAsync());
        const ConnectionPtr connection = client.ConnectAsync(server.LocalEndPoints()[0]).Connection;
        ASSERT_TRUE(established.Reaches(1));
        ASSERT_TRUE(client.SendAsync(connection, Bytes{0}, false));
        ASSERT_TRUE(received.Reaches(1));
        if (sends.isFromTheGame) sendToClient(sends.datagrams);

        ASSERT_TRUE(client.SendAsync(connection, Bytes{1}, false));
        EXPECT_TRUE(received.Reaches(2));
        hold.Release();
        EXPECT_TRUE(ran.Reaches(HELD + sends.datagrams));
    }
}

// While a sending thread is held up in the system, what the loop hands it beyond enough makes the loop behind, and
// wakes are held back; once the thread takes that, the loop is woken by itself, and is no longer behind.
TEST(Loopback, ALoopBehindItsSendingThreadIsWokenOnceTheThreadTakesWhatWaits) {
    Destination destination;
    const auto loop = MakeAsioEventLoop();
    std::unique_ptr<IDatagramSocket> socket = BindOnLoopback(*loop);
    ASSERT_TRUE(socket);
    ReleasesAllHeld releasesAllHeld;                   // Before the socket goes.
    constexpr size_t LARGE = 60'000, LARGE_COUNT = 45; // Beyond enough, short of making the loop's thread wait.
    const std::vector<uint8_t> large(LARGE, 7);
    std::atomic<int> turn = 0;
    Tally wakes;
    loop->Start([&] {
        const uint8_t small = 1;
        if (turn == 0) {
            for (int index = 0; index < 8; ++index) EXPECT_FALSE(socket->SendTo(destination.Address(), {&small, 1}));
        } else if (turn == 1) {
            for (size_t index = 0; index < LARGE_COUNT; ++index)
                EXPECT_FALSE(socket->SendTo(destination.Address(), large));
        }
        ++turn;
        wakes.Add();
    });
    g_isHeld = g_isReleased = false;
    g_holdsNext = true;
    loop->Wake();
    ASSERT_TRUE(WaitUntilHeld());
    ASSERT_TRUE(wakes.Reaches(1));

    loop->Wake();
    ASSERT_TRUE(wakes.Reaches(2));
    loop->Invoke([] {}); // After the turn has handed over what it sent.
    const bool wasBehind = loop->IsSendingBehind();
    loop->Wake(); // The manager's own wakes wait for the room.
    loop->Invoke([] {});
    const int turnsWhileBehind = turn;
    ReleaseHeld();

    EXPECT_TRUE(wasBehind);
    EXPECT_EQ(turnsWhileBehind, 2);
    EXPECT_TRUE(wakes.Reaches(3));
    EXPECT_FALSE(loop->IsSendingBehind());
    loop->Stop();
    socket.reset();
}

bool WaitUntilCallsHeld(size_t count) {
    std::unique_lock lock(g_holdMutex);
    return g_holdChanged.wait_for(lock, std::chrono::minutes(1), [count] { return g_heldCalls.size() >= count; });
}

void ReleaseCall(size_t index) {
    {
        std::lock_guard lock(g_holdMutex);
        g_heldCalls[index].isReleased = true;
    }
    g_holdChanged.notify_all();
}

// With two sending threads, the loop is behind while either has more than enough in hand, and is woken only once both
// have taken theirs: not when the first does while the other is still behind, nor never.
TEST(Loopback, TwoSendingThreadsWakeTheLoopOnceBothHaveTakenWhatWaits) {
    if (std::thread::hardware_concurrency() == 1) GTEST_SKIP() << "One core has one sending thread.";
    constexpr size_t DESTINATIONS = 32, LARGE = 60'000, LARGE_COUNT = 45;
    std::vector<std::unique_ptr<Destination>> destinations;
    for (size_t index = 0; index < DESTINATIONS; ++index) destinations.push_back(std::make_unique<Destination>());
    const auto loop = MakeAsioEventLoop();
    std::unique_ptr<IDatagramSocket> socket = BindOnLoopback(*loop);
    ASSERT_TRUE(socket);
    ReleasesAllHeld releasesAllHeld; // Before the socket goes.
    const std::vector<uint8_t> large(LARGE, 7);
    std::vector<const Destination*> behind; // One of each thread's.
    std::atomic<int> turn = 0;
    Tally wakes;
    loop->Start([&] {
        const uint8_t small = 1;
        if (turn == 0) {
            for (const auto& destination : destinations)
                EXPECT_FALSE(socket->SendTo(destination->Address(), {&small, 1}));
        } else if (turn == 1) {
            for (const Destination* destination : behind) {
                for (size_t index = 0; index < LARGE_COUNT; ++index)
                    EXPECT_FALSE(socket->SendTo(destination->Address(), large));
            }
        }
        ++turn;
        wakes.Add();
    });
    g_heldCalls.clear();
    g_holdsEvery = true;
    loop->Wake();
    ASSERT_TRUE(WaitUntilCallsHeld(2)); // Each thread in its first call, with its share of the destinations.
    ASSERT_TRUE(wakes.Reaches(1));
    for (size_t index = 0; index < 2; ++index) {
        const auto found = std::ranges::find(destinations, g_heldCalls[index].ports.front(),
                                             [](const auto& destination) { return destination->Address().Port; });
        ASSERT_NE(found, destinations.end());
        behind.push_back(found->get());
    }

    loop->Wake();
    ASSERT_TRUE(wakes.Reaches(2));
    loop->Invoke([] {}); // After the turn has handed over what it sent.
    EXPECT_TRUE(loop->IsSendingBehind());

    ReleaseCall(0);
    ASSERT_TRUE(WaitUntilCallsHeld(3)); // The first thread has taken its share, and sends it.
    loop->Invoke([] {});                // After any wake that taking it gave.
    EXPECT_TRUE(loop->IsSendingBehind());
    EXPECT_EQ(turn, 2);

    ReleaseCall(1);
    EXPECT_TRUE(wakes.Reaches(3));
    EXPECT_FALSE(loop->IsSendingBehind());
    releasesAllHeld.Release();
    loop->Stop();
    socket.reset();
}

// The reply to the datagram that woke the loop leaves from the loop's thread before the socket is read again, however
// many wait behind it: the peer waits for it, and the reads after it may find nothing. What the rest of the burst sends
// leaves once the burst is read, a few at once from the loop's thread and more from a sending thread.
TEST(Loopback, TheReplyToTheDatagramThatWakesTheLoopLeavesBeforeTheNextRead) {
    for (const uint8_t burst : {1, 3, 6}) {
        SCOPED_TRACE(burst);
        std::vector<std::unique_ptr<Destination>> peers;
        Destination& peer = *peers.emplace_back(std::make_unique<Destination>());
        const auto loop = MakeAsioEventLoop();
        std::unique_ptr<IDatagramSocket> socket = BindOnLoopback(*loop);
        ASSERT_TRUE(socket);
        std::thread::id loopThread;
        socket->StartReceiving([&](std::error_code, const EndPoint& source, ByteView datagram) {
            loopThread = std::this_thread::get_id();
            EXPECT_FALSE(socket->SendTo(source, datagram));
        });
        loop->Start([] {});
        {
            std::lock_guard lock(g_recordMutex);
            g_recorded.clear();
        }
        g_recordedPort = socket->LocalEndPoint().Port;
        loop->Invoke([&] { // So that the whole burst waits when the loop's thread looks.
            for (uint8_t number = 0; number < burst; ++number) {
                peer.SendTo(socket->LocalEndPoint().Port, number);
            }
        });
        EXPECT_TRUE(CollectUntil(peers, [&] { return peer.Received().size() == burst; }));
        loop->Invoke([] {}); // After the turn.
        g_recordedPort = 0;
        loop->Stop();

        // A read that found a datagram or none, or a call that sent some, in the order that the loop's thread made
        // them.
        using Call = std::pair<bool, unsigned int>;
        const Call read{false, 1}, readNothing{false, 0};
        std::vector<Call> expected{read, {true, 1}};
        expected.insert(expected.end(), burst - 1, read);
        expected.push_back(readNothing);
        const unsigned int rest = burst - 1;
        if (rest > 0 && rest <= 4) expected.emplace_back(true, rest);
        expected.push_back(readNothing); // Asio's own, as it waits for the next.
        std::vector<Call> onLoop;
        unsigned int sentElsewhere = 0;
        std::lock_guard lock(g_recordMutex);
        for (const SocketCall& call : g_recorded) {
            if (call.thread == loopThread)
                onLoop.emplace_back(call.isSend, call.datagrams);
            else if (call.isSend)
                sentElsewhere += call.datagrams;
        }
        EXPECT_EQ(onLoop, expected);
        EXPECT_EQ(sentElsewhere, rest > 4 ? rest : 0);
        EXPECT_EQ(peer.Received().size(), burst);
    }
}

// A reply that would leave at once waits while a sending thread still holds its peer's earlier datagrams, and follows
// them.
TEST(Loopback, TheReplyToTheDatagramThatWakesTheLoopFollowsWhatASendingThreadHolds) {
    std::vector<std::unique_ptr<Destination>> peers;
    Destination& peer = *peers.emplace_back(std::make_unique<Destination>());
    const auto loop = MakeAsioEventLoop();
    std::unique_ptr<IDatagramSocket> socket = BindOnLoopback(*loop);
    ASSERT_TRUE(socket);
    ReleasesAllHeld releasesAllHeld; // Before the socket goes.
    std::atomic<size_t> sent = 0;
    ASSERT_TRUE(socket->SetSentHandler([&](size_t) { ++sent; }));
    Tally handled;
    socket->StartReceiving([&](std::error_code, const EndPoint& source, ByteView datagram) {
        // More than leave at once for the first, which a sending thread takes; one for the second.
        const uint8_t from = datagram[0] == 0 ? 0 : 5, to = datagram[0] == 0 ? 5 : 6;
        for (uint8_t number = from; number < to; ++number) EXPECT_FALSE(socket->SendTo(source, {&number, 1}));
        handled.Add();
    });
    loop->Start([] {});
    const uint16_t port = socket->LocalEndPoint().Port;
    g_isHeld = g_isReleased = false;
    g_holdsNext = true;
    peer.SendTo(port, 0);
    ASSERT_TRUE(WaitUntilHeld());
    peer.SendTo(port, 1);
    ASSERT_TRUE(handled.Reaches(2));
    loop->Invoke([] {}); // After the second turn.
    ReleaseHeld();

    EXPECT_TRUE(CollectUntil(peers, [&] { return peer.Received().size() == 6; }));
    EXPECT_EQ(peer.Received(), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5}));
    loop->Stop();
    socket.reset();
    EXPECT_EQ(sent.load(), 6U);
}

TEST(Loopback, AnEndPointThatIsTakenIsReportedAndSkipped) {
    NerivoManager first(OnLoopback());
    ASSERT_TRUE(first.StartAsync());
    NerivoConfig config = OnLoopback();
    config.BindEndPoints = first.LocalEndPoints();
    EXPECT_EQ(NerivoManager(config).StartAsync().Message, "Failed to bind any configured endpoints.");

    config.BindEndPoints.push_back(At("127.0.0.1", 0));
    std::vector<EndPoint> failed;
    NerivoManager second(config);
    second.ConnectionFailed.Add([&](const auto& event) { failed.push_back(event.EndPoint); });
    EXPECT_TRUE(second.StartAsync());
    EXPECT_EQ(failed, first.LocalEndPoints());
}

TEST(Loopback, BothAddressFamiliesAreServedOnOnePort) {
    const bool hasV6 = CanBindV6();
    for (const bool bindsV4First : {true, false}) {
        NerivoManager server(OnLoopback());
        Echo(server);
        ASSERT_TRUE(server.StartAsync()); // So that it is a restart that takes both families.
        server.StopAsync();
        const uint16_t port = StartOnOnePort(server, [&](uint16_t free) {
            std::vector<EndPoint> endPoints;
            if (bindsV4First || !hasV6) endPoints.push_back(At("127.0.0.1", free));
            if (hasV6) endPoints.push_back({IpAddress::AnyV6(), free});
            return endPoints;
        });
        ASSERT_NE(port, 0) << "no port took both families";

        for (const std::string host : {"127.0.0.1", hasV6 ? "::1" : "127.0.0.1"}) {
            NerivoConfig config = OnLoopback();
            config.BindEndPoints = {At(host, 0)};
            Tally echoes;
            NerivoManager client(config);
            client.PacketReceived.Add([&](const auto&) { echoes.Add(); });
            ASSERT_TRUE(client.StartAsync());
            EXPECT_TRUE(client.SendAsync(client.ConnectAsync(At(host, port)).Connection, Bytes{1}, true));
            EXPECT_TRUE(echoes.Reaches(1)) << host;
        }
    }
}

} // namespace
} // namespace nerivo::test
