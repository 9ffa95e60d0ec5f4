#include "engine/datagrams/datagram_pump.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include <gmock/gmock.h>

#include <dlfcn.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A socket with no room to send, which loopback never runs out of: its sends fail as they would, and a wait for room
// lasts as long as it is allowed, adding that to the total.
std::atomic<int> g_fullSocket = -1;
std::atomic<int> g_waitedForRoomMs = 0;

// The threads that have sent from this socket.
std::atomic<int> g_watchedSocket = -1;
std::mutex g_sendersMutex;
std::set<std::thread::id> g_senders;

template <class Function>
Function* Real(const char* name) {
    static Function* const real = reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
    return real;
}

} // namespace

extern "C" int sendmmsg(int socket, mmsghdr* messages, unsigned int count, int flags) {
    if (socket == g_fullSocket.load()) {
        errno = EAGAIN;
        return -1;
    }
    if (socket == g_watchedSocket.load()) {
        std::lock_guard lock(g_sendersMutex);
        g_senders.insert(std::this_thread::get_id());
    }
    return Real<int(int, mmsghdr*, unsigned int, int)>("sendmmsg")(socket, messages, count, flags);
}

extern "C" int poll(pollfd* waits, nfds_t count, int timeoutMs) {
    if (count == 1 && waits[0].fd == g_fullSocket.load() && waits[0].events == POLLOUT) {
        g_waitedForRoomMs += timeoutMs;
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        waits[0].revents = 0;
        return 0;
    }
    return Real<int(pollfd*, nfds_t, int)>("poll")(waits, count, timeoutMs);
}

namespace pimlet {
namespace {

constexpr int SOCKET_BUFFER = 4 * 1024 * 1024;

// A non-blocking UDP socket on a free loopback port.
struct Endpoint {
    Endpoint() {
        const int buffer = SOCKET_BUFFER;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        fcntl(fd, F_SETFL, O_NONBLOCK);
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    }
    ~Endpoint() { close(fd); }

    ENetAddress ForENet() const { return {address.sin_addr.s_addr, ntohs(address.sin_port)}; }

    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
};

// The nth datagram: its number, then as many bytes as the number says, so that a datagram cut short or mixed up with
// another shows.
std::vector<uint8_t> Numbered(uint32_t number) {
    std::vector<uint8_t> bytes(sizeof number + number % 300);
    std::memcpy(bytes.data(), &number, sizeof number);
    for (size_t index = sizeof number; index < bytes.size(); ++index)
        bytes[index] = static_cast<uint8_t>(number + index);
    return bytes;
}

void SendPlain(const Endpoint& from, const Endpoint& to, uint32_t number) {
    const std::vector<uint8_t> bytes = Numbered(number);
    ASSERT_EQ(sendto(from.fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to.address),
                     sizeof to.address),
              static_cast<ssize_t>(bytes.size()));
}

// As ENet sends: a header and a body in two parts.
int SendAsENet(const Endpoint& from, const Endpoint& to, uint32_t number) {
    std::vector<uint8_t> bytes = Numbered(number);
    const ENetAddress target = to.ForENet();
    const ENetBuffer parts[] = {{bytes.data(), sizeof number}, {bytes.data() + sizeof number, bytes.size() - 4}};
    return enet_socket_send(from.fd, &target, parts, 2);
}

// What arrives at a plain socket until it is empty, as numbers; a datagram that is not a numbered one counts as -1.
std::vector<int64_t> DrainPlain(const Endpoint& at) {
    std::vector<int64_t> numbers;
    std::vector<uint8_t> buffer(4096);
    for (ssize_t size; (size = recv(at.fd, buffer.data(), buffer.size(), 0)) >= 0;) {
        uint32_t number = 0;
        std::memcpy(&number, buffer.data(), sizeof number);
        const bool whole = std::vector<uint8_t>(buffer.begin(), buffer.begin() + size) == Numbered(number);
        numbers.push_back(whole ? number : -1);
    }
    return numbers;
}

std::vector<int64_t> Range(uint32_t first, uint32_t end) {
    std::vector<int64_t> numbers;
    for (uint32_t number = first; number < end; ++number) numbers.push_back(number);
    return numbers;
}

struct DatagramPumpTest : testing::Test {
    void SetUp() override { ASSERT_TRUE(DatagramPump::CanServe()) << "ENet does not call this program's sockets"; }

    Endpoint server, client;
    std::unique_ptr<DatagramPump> pump = DatagramPump::Serve(server.fd);
};

TEST_F(DatagramPumpTest, ENetReadsEveryDatagramInOrderWhileTheThreadReceives) {
    constexpr uint32_t ROUNDS = 30, PER_ROUND = 100;
    std::vector<int64_t> taken;
    std::vector<uint8_t> buffer(ENET_PROTOCOL_MAXIMUM_MTU);
    for (uint32_t round = 0; round < ROUNDS; ++round) {
        for (uint32_t number = round * PER_ROUND; number < (round + 1) * PER_ROUND; ++number) {
            SendPlain(client, server, number);
        }
        // Whatever reached the socket before a frame collects is that frame's, whether the thread took it or not.
        pump->Collect();
        ENetAddress source{};
        ENetBuffer into{buffer.data(), buffer.size()};
        for (int size; (size = enet_socket_receive(server.fd, &source, &into, 1)) > 0;) {
            uint32_t number = 0;
            std::memcpy(&number, buffer.data(), sizeof number);
            const bool whole = std::vector<uint8_t>(buffer.begin(), buffer.begin() + size) == Numbered(number);
            taken.push_back(whole ? number : -1);
            EXPECT_EQ(source.host, client.ForENet().host);
            EXPECT_EQ(source.port, client.ForENet().port);
        }
        ASSERT_EQ(taken.size(), (round + 1) * PER_ROUND) << "round " << round;
    }
    EXPECT_EQ(taken, Range(0, ROUNDS * PER_ROUND));
}

TEST_F(DatagramPumpTest, WhatENetSendsIsOutInOrderOnceAllIsSent) {
    constexpr uint32_t COUNT = 1000;
    for (uint32_t number = 0; number < COUNT; ++number) {
        ASSERT_EQ(SendAsENet(server, client, number), static_cast<int>(Numbered(number).size()));
        if (number % 97 == 0) pump->HandOver();
    }
    std::vector<int64_t> arrived = DrainPlain(client);
    EXPECT_LT(arrived.size(), COUNT) << "what was not handed over has gone";
    pump->HandOver();
    DatagramPump::WaitUntilSent();
    std::ranges::copy(DrainPlain(client), std::back_inserter(arrived));
    EXPECT_EQ(arrived, Range(0, COUNT));
}

// A crowd's sends take more than one thread, and each client still gets its datagrams in the order they were sent.
TEST_F(DatagramPumpTest, ManyClientsGetTheirDatagramsInOrderFromMoreThanOneThread) {
    constexpr uint32_t CLIENTS = 16, EACH = 300;
    std::vector<Endpoint> clients(CLIENTS);
    g_watchedSocket = server.fd;
    for (uint32_t number = 0; number < CLIENTS * EACH; ++number) {
        ASSERT_GT(SendAsENet(server, clients[number % CLIENTS], number), 0);
        if (number % 500 == 0) pump->HandOver();
    }
    pump->HandOver();
    DatagramPump::WaitUntilSent();
    g_watchedSocket = -1;
    for (uint32_t client = 0; client < CLIENTS; ++client) {
        std::vector<int64_t> expected;
        for (uint32_t number = client; number < CLIENTS * EACH; number += CLIENTS) expected.push_back(number);
        EXPECT_EQ(DrainPlain(clients[client]), expected) << "client " << client;
    }
    std::lock_guard lock(g_sendersMutex);
    EXPECT_EQ(g_senders.size(), std::thread::hardware_concurrency() > 1 ? 2u : 1u);
    EXPECT_EQ(pump->SendingThreads(), g_senders.size());
}

TEST_F(DatagramPumpTest, StoppingSendsWhatWasQueuedAndTheSocketIsPlainAgain) {
    for (uint32_t number = 0; number < 50; ++number) SendAsENet(server, client, number);
    pump.reset();
    EXPECT_EQ(SendAsENet(server, client, 50), static_cast<int>(Numbered(50).size()));
    EXPECT_EQ(DrainPlain(client), Range(0, 51));

    SendPlain(client, server, 7);
    std::vector<uint8_t> buffer(ENET_PROTOCOL_MAXIMUM_MTU);
    ENetAddress source{};
    ENetBuffer into{buffer.data(), buffer.size()};
    EXPECT_EQ(enet_socket_receive(server.fd, &source, &into, 1), static_cast<int>(Numbered(7).size()));
    EXPECT_EQ(source.port, client.ForENet().port);
}

TEST_F(DatagramPumpTest, AFullSocketHoldsUpAHandOverForAtMostAMomentInAll) {
    g_waitedForRoomMs = 0; // The total is the process's own, and a test may run more than once in it.
    g_fullSocket = server.fd;
    for (uint32_t number = 0; number < 200; ++number) SendAsENet(server, client, number);
    pump->HandOver();
    DatagramPump::WaitUntilSent();
    EXPECT_THAT(g_waitedForRoomMs.load(), testing::AllOf(testing::Gt(0), testing::Le(50)));
    EXPECT_THAT(DrainPlain(client), testing::IsEmpty());

    g_fullSocket = -1;
    SendAsENet(server, client, 200);
    pump->HandOver();
    DatagramPump::WaitUntilSent();
    EXPECT_EQ(DrainPlain(client), Range(200, 201));
}

} // namespace
} // namespace pimlet
