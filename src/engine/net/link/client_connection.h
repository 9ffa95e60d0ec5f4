// A connection with everything that the server keeps about it but the game has no use for.
#pragma once

#include "engine/net/connection.h"
#include "engine/net/link/flood_guard.h"
#include "engine/net/link/message_link.h"
#include "engine/net/streaming/pose_relay.h"

namespace pimlet {

struct ClientConnection final : Connection {
    // Far above the largest thing that a client sends, which is an apartment's layout.
    static constexpr size_t MAX_MESSAGE_SIZE = 256 * 1024;

    struct Ping {
        double clientTime;
        double receivedAt;
    };

    ClientConnection(Transport& transport, int clientId, std::string address, double now)
        : Connection(clientId, std::move(address), now),
          link(transport, NetSide::Server, clientId, MAX_MESSAGE_SIZE),
          viewer{.clientId = clientId} {}

    MessageLink link;
    FloodGuard floodGuard;
    PoseViewer viewer;
    std::optional<Ping> unansweredPing;
    bool ready = false;
};

} // namespace pimlet
