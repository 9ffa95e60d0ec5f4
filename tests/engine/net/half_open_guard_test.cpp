#include "engine/net/transports/half_open_guard.h"

#include <optional>
#include <random>

#include <gmock/gmock.h>

#include <enet/enet.h>

#include "support/connect_request.h"

namespace pimlet {
namespace {

struct Flood : testing::Test {
    void SetUp() override {
        ASSERT_EQ(enet_initialize(), 0);
        ENetAddress address{ENET_HOST_ANY, 0};
        enet_address_set_host_ip(&address, "127.0.0.1");
        host = enet_host_create(&address, SLOTS, 2, 0, 0);
        ASSERT_NE(host, nullptr);
        guard.emplace(*host, SLOTS);
    }
    void TearDown() override {
        guard.reset();
        enet_host_destroy(host);
        enet_deinitialize();
    }

    void Send(uint32_t connectId) const { attacker.Send(host->address.port, connectId); }
    // Until all that was sent has been read: on loopback, it is there once it has been sent.
    void Serve(double now) {
        guard->Update(now);
        enet_time_set(static_cast<enet_uint32>(now * 1000) + 1000);
        for (enet_uint32 before = ~host->totalReceivedPackets; before != host->totalReceivedPackets;) {
            before = host->totalReceivedPackets;
            enet_host_service(host, nullptr, 0);
        }
    }
    int HalfOpen() const {
        int count = 0;
        for (size_t slot = 0; slot < host->peerCount; ++slot)
            count += host->peers[slot].state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT;
        return count;
    }

    static constexpr size_t SLOTS = 256;
    ENetHost* host = nullptr;
    std::optional<HalfOpenGuard> guard;
    RequestFlood attacker;
};

// Without the guard, 4,300 requests hold every slot for tens of seconds.
TEST_F(Flood, OneSocketHoldsAFewPeersForAFewSeconds) {
    std::mt19937 random(41);
    for (int request = 0; request < 4300; ++request) {
        Send(random());
        if (request % 64 == 63) Serve(1);
    }
    Serve(1);
    Serve(1.3);
    EXPECT_EQ(HalfOpen(), HalfOpenGuard::PER_ADDRESS);

    // A newer request takes the place of an older one, and a request sent again takes nobody's.
    const uint32_t again = random();
    Send(again);
    Serve(2);
    for (int copy = 0; copy < 10; ++copy) Send(again);
    Serve(2.5);
    EXPECT_EQ(HalfOpen(), HalfOpenGuard::PER_ADDRESS);

    Serve(1.3 + HalfOpenGuard::TIMEOUT_SECONDS + 0.1);
    EXPECT_EQ(HalfOpen(), 1) << "all but the newest have waited too long";
    Serve(2.5 + HalfOpenGuard::TIMEOUT_SECONDS + HalfOpenGuard::SWEEP_INTERVAL);
    EXPECT_EQ(HalfOpen(), 0);
}

// ENet's own limit of peers per address counts those still connecting; the newest request takes the place of the
// oldest of them there too.
TEST_F(Flood, AtTheLibrarysLimitTheNewestRequestTakesTheOldestsPlace) {
    host->duplicatePeers = 2;
    for (uint32_t request = 1; request <= 10; ++request) {
        Send(request);
        Serve(1 + request * 0.01);
    }
    EXPECT_EQ(HalfOpen(), 2);
    std::vector<uint32_t> waiting;
    for (size_t slot = 0; slot < host->peerCount; ++slot) {
        if (host->peers[slot].state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT)
            waiting.push_back(host->peers[slot].connectID);
    }
    EXPECT_THAT(waiting, testing::UnorderedElementsAre(9, 10));
}

} // namespace
} // namespace pimlet
