/*
 * Connects two ENet hosts on loopback for the measurements that Link describes. The server host
 * belongs to a thread of its own, which echoes or counts what arrives, while the client host is
 * used only by the calling thread. They are kept apart because an ENet host must not be used by
 * two threads at once.
 */
#include <enet/enet.h>

#include <thread>

#include "link.h"

namespace bench {
namespace {

// The server thread looks for a stop request at least this often, so destroying a link can take
// about as long.
constexpr enet_uint32 WAIT_MILLISECONDS = 50;

using Host = std::unique_ptr<ENetHost, decltype(&enet_host_destroy)>;

Host MakeHost() {
    // The port stays 0, so the system picks one. ENet then stores the real one in the host's
    // address, where the client finds it.
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    Host host(enet_host_create(&address, 1, 1, 0, 0), enet_host_destroy);
    if (!host) throw std::runtime_error("ENet could not open a socket.");
    return host;
}

void Send(ENetPeer* peer, std::span<const uint8_t> message, enet_uint32 flags) {
    // ENet copies the message into the packet and takes over the packet once it is queued.
    enet_peer_send(peer, 0, enet_packet_create(message.data(), message.size(), flags));
}

class EnetLink final : public Link {
public:
    // All members are set up before the body runs, so the server thread is already there to answer
    // the connection that the body waits for.
    EnetLink() : m_peer(enet_host_connect(m_client.get(), &m_server->address, 1, 0)) {
        AwaitOnClient(ENET_EVENT_TYPE_CONNECT);
        // ENet would otherwise drop unreliable packets by itself whenever the round trip wavers.
        enet_peer_throttle_configure(m_peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
    }

    std::vector<double> PingPong(std::span<const uint8_t> message, size_t count) override {
        std::vector<double> roundTrips;
        roundTrips.reserve(count);
        while (roundTrips.size() < count) {
            const Clock::time_point start = Clock::now();
            Send(m_peer, message, ENET_PACKET_FLAG_RELIABLE);
            // A received packet belongs to the caller, who must destroy it.
            enet_packet_destroy(AwaitOnClient(ENET_EVENT_TYPE_RECEIVE).packet);
            roundTrips.push_back(MicrosecondsSince(start));
        }
        return roundTrips;
    }

    void SendBurst(std::span<const uint8_t> message) override {
        for (int i = 0; i < BURST; ++i) Send(m_peer, message, 0);
        ENetEvent event;
        // Sending a packet only queues it. This call and the flush put the burst on the wire,
        // without waiting for events.
        enet_host_service(m_client.get(), &event, 0);
        enet_host_flush(m_client.get());
        AwaitBurst();
    }

private:
    ENetEvent AwaitOnClient(ENetEventType type) {
        ENetEvent event;
        // An event of another type, such as a disconnection, also ends the wait with an error, as
        // does a minute without any.
        if (enet_host_service(m_client.get(), &event, 60'000) <= 0 || event.type != type) {
            throw std::runtime_error("The link has stalled.");
        }
        return event;
    }

    void Serve(std::stop_token stop) {
        while (!stop.stop_requested()) {
            ENetEvent event;
            // A new connection arrives as an event without a packet. ENet has already answered it
            // inside the call, so there is nothing left to do.
            if (enet_host_service(m_server.get(), &event, WAIT_MILLISECONDS) <= 0 || !event.packet) continue;
            if (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) {
                // The echo is a copy, so the original can be destroyed below. It leaves when the
                // loop next services the host.
                Send(event.peer, {event.packet->data, event.packet->dataLength}, ENET_PACKET_FLAG_RELIABLE);
            } else {
                CountUnreliable();
            }
            enet_packet_destroy(event.packet);
        }
    }

    Host m_server = MakeHost();
    Host m_client = MakeHost();
    ENetPeer* m_peer;
    // Last on purpose: the thread starts when the hosts exist, and is stopped and joined before
    // they are destroyed.
    std::jthread m_serverThread{[this](std::stop_token stop) { Serve(stop); }};
};

} // namespace

std::unique_ptr<Link> MakeEnetLink() {
    // Must come before the constructor, which already opens sockets while it sets up its members.
    enet_initialize();
    return std::make_unique<EnetLink>();
}

} // namespace bench
