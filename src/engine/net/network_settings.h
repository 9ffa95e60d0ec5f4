// The addresses and the tick rate that the program was started with. Set before the first scene loads.
#pragma once

#include <optional>
#include <vector>

#include "engine/net/net_address.h"
#include "engine/net/net_time.h"

namespace pimlet {

// A bad line, for tests: see LinkSimulator.
struct LinkConditions {
    double delay = 0;  // seconds, each way
    double jitter = 0; // up to this many seconds more or less
    double loss = 0;   // 0 to 1
    uint32_t seed = 1;
};

struct NetworkSettings {
    // Where a dedicated server listens. Empty means UDP on every interface, at the default port.
    std::vector<NetAddress> listen;
    // The server that Join goes to. Without one the game is played offline.
    std::optional<NetAddress> connect;
    uint16_t tickRate = NetTime::DEFAULT_TICK_RATE;
    std::optional<LinkConditions> simulatedLink;
    // Connections that one IPv4 address or IPv6 /64 may hold on a server, over all its transports; 0 is no limit.
    int connectionsPerAddress = 0;

    static NetworkSettings& Get();
};

} // namespace pimlet
