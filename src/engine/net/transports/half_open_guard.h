// Keeps the peers that an ENet server makes for connection requests that never finish their handshake few and short.
// ENet makes one for every request and keeps it for as long as it waits for the acknowledgement of its answer, tens
// of seconds, so a single socket that sends requests and never answers would hold every slot of the server, and the
// whole allowance of its address, for nothing. Here an address holds a few such peers at most, the newest request
// taking the place of the oldest, and each is let go after a few seconds: a player's handshake takes one round trip.
#pragma once

#include <vector>

#include "engine/base/refusal_log.h"

struct _ENetHost;
struct _ENetEvent;

namespace pimlet {

class HalfOpenGuard {
public:
    static constexpr int PER_ADDRESS = 4;
    static constexpr double TIMEOUT_SECONDS = 3;
    static constexpr double SWEEP_INTERVAL = 0.25;

    // Becomes the host's intercept, for as long as it lives. `slotCount` is how many peers the host was made for.
    HalfOpenGuard(_ENetHost& host, size_t slotCount);
    ~HalfOpenGuard();
    HalfOpenGuard(const HalfOpenGuard&) = delete;
    HalfOpenGuard& operator=(const HalfOpenGuard&) = delete;

    // Before each service of the host, on the transport's clock.
    void Update(double now);

private:
    struct Slot {
        unsigned connectId = 0;
        double since = 0;
        bool halfOpen = false;
    };

    static int Intercept(_ENetHost* host, _ENetEvent* event);
    void BeforeRequest(unsigned fromHost, unsigned short fromPort, unsigned connectId);
    // Whether the slot's peer still waits for its handshake to finish, noting since when.
    bool IsHalfOpen(size_t slot);
    void Release(size_t slot, const char* why);

    _ENetHost& m_host;
    std::vector<Slot> m_slots;
    double m_now = 0;
    double m_nextSweep = 0;
    RefusalLog m_released{LogLevel::Warning};
};

} // namespace pimlet
