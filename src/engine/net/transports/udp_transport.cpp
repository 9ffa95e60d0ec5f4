#include "engine/net/transports/udp_transport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <utility>

#include <enet/enet.h>
#include <fcntl.h>

#include "engine/base/log.h"
#include "engine/datagrams/datagram_pump.h"
#include "engine/net/transports/enet_memory.h"
#include "engine/net/transports/half_open_guard.h"

namespace pimlet {
namespace {

constexpr size_t CHANNEL_COUNT = 2;
// Leaves room for ENet's headers within its own 1,400 bytes, so that it never has to split a datagram.
constexpr size_t MAX_DATAGRAM_SIZE = 1350;
constexpr size_t MAX_WAITING_BYTES = 512 * 1024;
// A thousand clients' datagrams of one tick wait in the socket until the next frame. The system may grant less.
constexpr int SERVER_SOCKET_BUFFER = 8 * 1024 * 1024;
constexpr enet_uint32 DATAGRAMS_PER_SERVICE = 256;
constexpr int MAX_SERVICES_PER_FRAME = 64;
constexpr int SERVER_CONNECTION_ID = 0;
constexpr uint32_t IP_AND_UDP_HEADERS = 28;
// ENet sends a reliable packet again once no acknowledgement came within the round trip plus four times its variance.
// Both ends read only at the start of a frame, so an acknowledgement often waits a frame or two in the socket, and a
// round trip that keeps to whole frames has next to no variance: every one that came a frame later was sent twice,
// in bursts whenever a tick ran long. This keeps at least two frames of slack.
constexpr enet_uint32 LEAST_ROUND_TRIP_VARIANCE_MS = 17;
// ENet looks for packets gone unacknowledged at the start of each service call, before it reads. A frame that starts
// late, because the process was held up or the machine busy, would then send again every packet whose acknowledgement
// waits in the socket, to every peer at once, and leave the next frames more to do than if it had been on time. So
// ENet's clock goes at most this much further at a frame's start, and only what that leaves unacknowledged goes
// again: that is, what came more than this late. It never jumps forward later in the frame either, for whatever ENet
// sends meanwhile carries its time: a packet stamped before a jump would look that much older when its
// acknowledgement came, and be sent again, and read as a round trip that long.
constexpr uint64_t MOST_CLOCK_STEP_AT_READ_MS = 34;

} // namespace

// One ENet host with its peers, for either side.
class UdpTransport::Socket {
public:
    Socket(UdpTransport& transport, NetSide side, ENetHost* host)
        : m_transport(transport),
          m_side(side),
          m_host(host),
          m_slotCount(host->peerCount),
          m_unacknowledgedBySlot(m_slotCount) {
        m_host->peerCount = std::min<size_t>(m_slotCount, DATAGRAMS_PER_SERVICE);
        m_host->maximumPacketSize = MAX_DATAGRAM_SIZE;
        m_host->maximumWaitingData = MAX_WAITING_BYTES;
        // A server that restarts by executing itself must be able to bind its port again.
        fcntl(m_host->socket, F_SETFD, FD_CLOEXEC);
        // A server's crowd would spend much of each frame in system calls, one for each datagram.
        if (m_side == NetSide::Server) m_pump = DatagramPump::Serve(m_host->socket);
        if (m_side == NetSide::Server) m_halfOpen = std::make_unique<HalfOpenGuard>(*m_host, m_slotCount);
        SetClock();
    }
    ~Socket() {
        DropHeld();
        m_halfOpen.reset();
        m_pump.reset();
        enet_host_destroy(m_host);
    }

    bool Connect(const ENetAddress& address) {
        SetClock();
        return enet_host_connect(m_host, &address, CHANNEL_COUNT, 0) != nullptr;
    }

    const ENetPeer* FindPeer(int id) const {
        const Peer* found = Find(id);
        return found ? found->peer : nullptr;
    }

    size_t QueuedBytes(int id) const {
        const Peer* found = Find(id);
        return found ? *found->unacknowledged : 0;
    }

    void Send(int id, Channel channel, ByteSpan data) {
        const Peer* found = Find(id);
        if (!found) return;
        ENetPeer& peer = *found->peer;
        // Before the flush, which sets the packet's time to wait for its acknowledgement.
        peer.roundTripTimeVariance = std::max(peer.roundTripTimeVariance, LEAST_ROUND_TRIP_VARIANCE_MS);
        const bool reliable = channel == Channel::Reliable;
        ENetPacket* packet = enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        reliable ? CountUntilFreed(*packet, *found->unacknowledged) : NoteWhenFreed(*packet);
        if (m_side == NetSide::Server && m_unflushed != &peer) FlushOnePeer();
        if (m_side == NetSide::Server && reliable) {
            m_unflushed = &peer;
            m_heldReliable.push_back(packet);
        } else if (enet_peer_send(&peer, static_cast<enet_uint8>(channel), packet) < 0) {
            enet_packet_destroy(packet);
        } else if (m_side == NetSide::Server) {
            m_unflushed = &peer;
        }
    }

    void Flush() {
        FlushOnePeer();
        SetClock();
        enet_host_flush(m_host);
        HandOver();
    }

    void Receive() {
        // A server of this process then reaches its clients in the same frames as it would without its pump's thread.
        if (m_side == NetSide::Client) DatagramPump::WaitUntilSent();
        // Before ENet reads of anybody leaving, whose slot a newcomer could take.
        FlushOnePeer();
        if (m_pump) m_pump->Collect();
        SetClock(true);
        if (m_halfOpen) m_halfOpen->Update(m_transport.Now());
        // Every service call walks all peer slots, so take a batch of datagrams with one, then all their events.
        for (int batch = 0; batch < MAX_SERVICES_PER_FRAME; ++batch) {
            const enet_uint32 before = m_host->totalReceivedPackets;
            enet_host_service(m_host, nullptr, 0);
            if (m_host->totalReceivedPackets != before) OpenMoreSlots();
            for (ENetEvent event; enet_host_check_events(m_host, &event) > 0;) Handle(event);
            if (m_host->totalReceivedPackets - before < DATAGRAMS_PER_SERVICE) break;
        }
        HandOver();
    }

    bool Disconnect(int id, bool immediately) {
        const auto found = m_peers.find(id);
        if (found == m_peers.end()) return false;
        SetClock();
        // What it was still to get goes before its goodbye, or, when it is thrown out, nowhere.
        if (m_unflushed == found->second.peer) immediately ? DropHeld() : FlushOnePeer();
        if (immediately) {
            enet_peer_disconnect_now(found->second.peer, 0);
            Forget(id);
        } else {
            SayGoodbye(id);
            // The goodbye is reliable, so it waits for the peer's flush; ENet takes nothing once the peer is leaving.
            FlushOnePeer();
            enet_peer_disconnect_later(found->second.peer, 0);
        }
        HandOver();
        return true;
    }

    void DisconnectAll() {
        for (const auto& [id, peer] : m_peers) SayGoodbye(id);
        Flush();
    }

    uint32_t ReceivedBytes() const {
        return m_host->totalReceivedData + m_host->totalReceivedPackets * IP_AND_UDP_HEADERS;
    }
    uint32_t ReceivedDatagrams() const { return m_host->totalReceivedPackets; }
    bool HasLostServer() const { return m_lostServer; }

private:
    struct Peer {
        ENetPeer* peer;
        size_t* unacknowledged;
    };

    // ENet frees a reliable packet once it is acknowledged.
    static void CountUntilFreed(ENetPacket& packet, size_t& counter) {
        counter += packet.dataLength;
        packet.userData = &counter;
        packet.freeCallback = [](ENetPacket* freed) {
            *static_cast<size_t*>(freed->userData) -= freed->dataLength;
            NoteFreeingPacket(freed->data, freed->dataLength);
        };
    }
    static void NoteWhenFreed(ENetPacket& packet) {
        packet.freeCallback = [](ENetPacket* freed) { NoteFreeingPacket(freed->data, freed->dataLength); };
    }

    // A tick asks for one peer several times in a row.
    const Peer* Find(int id) const {
        if (m_lastPeer && m_lastPeerId == id) return m_lastPeer;
        const auto found = m_peers.find(id);
        if (found == m_peers.end()) return nullptr;
        m_lastPeerId = id;
        return m_lastPeer = &found->second;
    }

    static int IdOf(const ENetPeer& peer) { return static_cast<int>(reinterpret_cast<intptr_t>(peer.data)) - 1; }

    // ENet walks every slot that it knows of several times a frame, so it is told of just enough free ones for all the
    // newcomers that one service call can bring.
    void OpenMoreSlots() {
        size_t end = m_host->peerCount;
        while (end > 0 && m_host->peers[end - 1].state == ENET_PEER_STATE_DISCONNECTED) --end;
        m_host->peerCount =
            std::min<size_t>(m_slotCount, std::max<size_t>(m_host->peerCount, end + DATAGRAMS_PER_SERVICE));
    }

    // ENet's flush walks every peer slot, and walks them all again for as long as any peer has more than a datagram
    // left. A server's tick hands its peers their packets one after another, so each peer's are sent once the next
    // peer's begin, while they are still at hand in the cache, by a flush that sees only that peer: the same datagrams
    // as the flush of the whole host would send it, at the same time by ENet's clock.
    //
    // ENet fills a datagram with the peer's commands in the order they were queued, and starts the next at the first
    // that does not fit. A tick gives a client some reliable bytes, then a full message of poses and the rest of its
    // poses, which in that order took three datagrams, a third more than the crowd's line could carry in time. So the
    // reliable ones are queued last, in the room that the rest of the poses leave: two datagrams.
    void FlushOnePeer() {
        ENetPeer* peer = std::exchange(m_unflushed, nullptr);
        if (!peer) return;
        for (ENetPacket* packet : m_heldReliable) {
            if (enet_peer_send(peer, static_cast<enet_uint8>(Channel::Reliable), packet) < 0)
                enet_packet_destroy(packet);
        }
        m_heldReliable.clear();
        SetClock();
        ENetPeer* const peers = std::exchange(m_host->peers, peer);
        const size_t peerCount = std::exchange(m_host->peerCount, 1);
        enet_host_flush(m_host);
        m_host->peers = peers;
        m_host->peerCount = peerCount;
    }

    void DropHeld() {
        for (ENetPacket* packet : m_heldReliable) enet_packet_destroy(packet);
        m_heldReliable.clear();
        m_unflushed = nullptr;
    }

    // ENet's resends and time-outs follow the game's clock, so a paused process loses nobody. Zero means "never" to it.
    // It never runs backwards, and goes as the game's clock does but at a frame's start, where it steps at most
    // MOST_CLOCK_STEP_AT_READ_MS, and catches up what it has fallen behind by at most half the game's step. After a
    // late frame, ENet's time-outs come up to that much later until it has caught up, and never earlier.
    void SetClock(bool frameStart = false) {
        const uint64_t gameMs = static_cast<uint64_t>(m_transport.Now() * 1000) + 1000;
        const uint64_t step = gameMs - std::min(gameMs, m_gameMs);
        const uint64_t behind = m_gameMs - m_clockMs;
        m_clockMs += frameStart ? std::min(step, MOST_CLOCK_STEP_AT_READ_MS) + std::min(behind, step / 2) : step;
        m_gameMs = std::max(gameMs, m_gameMs);
        enet_time_set(static_cast<enet_uint32>(m_clockMs));
    }

    void HandOver() const {
        if (m_pump) m_pump->HandOver();
    }

    // ENet's own disconnect discards whatever arrived with it. An empty reliable packet waits its turn behind the data.
    void SayGoodbye(int id) { Send(id, Channel::Reliable, {}); }

    void Handle(const ENetEvent& event) {
        const int id = IdOf(*event.peer);
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            Adopt(*event.peer);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            Forget(id);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            Deliver(id, {event.packet->data, event.packet->dataLength},
                    event.packet->flags & ENET_PACKET_FLAG_RELIABLE);
            enet_packet_destroy(event.packet);
        }
    }

    void Deliver(int id, ByteSpan data, bool reliable) {
        const Channel channel = reliable ? Channel::Reliable : Channel::Unreliable;
        if (data.empty()) {
            Disconnect(id, true);
        } else if (m_side == NetSide::Server) {
            m_transport.HandleServerReceivedDataArgs(id, data, channel);
        } else {
            m_transport.HandleClientReceivedDataArgs(data, channel);
        }
    }

    void Adopt(ENetPeer& peer) {
        const int id = m_nextId++;
        // NOLINTNEXTLINE(performance-no-int-to-ptr): ENet's user data holds the id, which is never read as an address.
        peer.data = reinterpret_cast<void*>(intptr_t{id} + 1);
        m_peers[id] = {&peer, &m_unacknowledgedBySlot.at(peer.incomingPeerID)};
        const auto timeout = static_cast<enet_uint32>(m_transport.GetTimeout(m_side) * 1000);
        enet_peer_timeout(&peer, 0, timeout, timeout);
        // The framework keeps to a budget of its own; ENet's throttle would drop poses whenever a frame runs late.
        peer.packetThrottleDeceleration = 0;
        if (m_side == NetSide::Server) {
            m_transport.HandleRemoteConnectionState(id, RemoteConnectionState::Started);
        } else {
            m_transport.SetState(NetSide::Client, LocalConnectionState::Started);
        }
    }

    void Forget(int id) {
        if (m_side == NetSide::Client) m_lostServer = true;
        const auto found = m_peers.find(id);
        if (found == m_peers.end()) return;
        found->second.peer->data = nullptr;
        m_peers.erase(found);
        m_lastPeer = nullptr;
        if (m_side == NetSide::Server) m_transport.HandleRemoteConnectionState(id, RemoteConnectionState::Stopped);
    }

    UdpTransport& m_transport;
    NetSide m_side;
    ENetHost* m_host;
    std::unique_ptr<DatagramPump> m_pump;
    std::unique_ptr<HalfOpenGuard> m_halfOpen;
    size_t m_slotCount;
    // A server's peer with packets that no flush has seen yet, and its reliable ones, which wait for that flush.
    ENetPeer* m_unflushed = nullptr;
    std::vector<ENetPacket*> m_heldReliable;
    std::unordered_map<int, Peer> m_peers;
    mutable const Peer* m_lastPeer = nullptr;
    mutable int m_lastPeerId = 0;
    // One for each peer slot, never moved: packets point at these counters until ENet frees them.
    std::vector<size_t> m_unacknowledgedBySlot;
    int m_nextId = 0;
    bool m_lostServer = false;
    // The game's clock and ENet's, in milliseconds, at the last setting; ENet's is never ahead.
    uint64_t m_gameMs = 0;
    uint64_t m_clockMs = 0;
};

UdpTransport::UdpTransport() {
    KeepENetPacketsAtHand();
}
UdpTransport::~UdpTransport() = default;

bool UdpTransport::OpenServer() {
    const std::string host = GetServerBindAddress(AddressType::IPv4);
    ENetAddress address{ENET_HOST_ANY, GetPort()};
    const bool wantsIPv6 = !GetServerBindAddress(AddressType::IPv6).empty();
    if (wantsIPv6 || (!host.empty() && enet_address_set_host(&address, host.c_str()) != 0)) {
        Log::Error("[Network] Cannot listen on UDP port {}: the address is not an IPv4 address", GetPort());
        return false;
    }

    const auto peerCount = std::min<size_t>(static_cast<size_t>(GetMaximumClients()), ENET_PROTOCOL_MAXIMUM_PEER_ID);
    ENetHost* server = enet_host_create(&address, peerCount, CHANNEL_COUNT, 0, 0);
    if (!server) {
        Log::Error("[Network] Cannot listen on UDP {}:{}: {}", host, GetPort(), std::strerror(errno));
        return false;
    }
    // Those still connecting count too. The library's own default is the most peers that it can have at all.
    if (GetPeersPerAddress() > 0) server->duplicatePeers = static_cast<size_t>(GetPeersPerAddress());
    enet_socket_set_option(server->socket, ENET_SOCKOPT_RCVBUF, SERVER_SOCKET_BUFFER);
    enet_socket_set_option(server->socket, ENET_SOCKOPT_SNDBUF, SERVER_SOCKET_BUFFER);
    SetPort(server->address.port);
    m_server = std::make_unique<Socket>(*this, NetSide::Server, server);
    return true;
}

bool UdpTransport::OpenClient() {
    ENetAddress address{ENET_HOST_ANY, GetPort()};
    if (enet_address_set_host(&address, GetClientAddress().c_str()) != 0) {
        Log::Warning("[Network] Could not resolve server address: {}", GetClientAddress());
        return false;
    }
    ENetAddress source{ENET_HOST_ANY, 0};
    if (!m_clientSource.empty() && enet_address_set_host_ip(&source, m_clientSource.c_str()) != 0) {
        Log::Warning("[Network] Not an address to send from: {}", m_clientSource);
        return false;
    }
    ENetHost* client = enet_host_create(m_clientSource.empty() ? nullptr : &source, 1, CHANNEL_COUNT, 0, 0);
    if (!client) {
        Log::Warning("[Network] Cannot open a UDP socket: {}", std::strerror(errno));
        return false;
    }
    m_client = std::make_unique<Socket>(*this, NetSide::Client, client);
    return m_client->Connect(address);
}

void UdpTransport::CloseServer() {
    m_server->DisconnectAll();
    m_server.reset();
}

void UdpTransport::CloseClient() {
    m_client->DisconnectAll();
    m_client.reset();
}

bool UdpTransport::StopConnection(int connectionId, bool immediately) {
    return m_server && m_server->Disconnect(connectionId, immediately);
}

std::string UdpTransport::GetConnectionAddress(int connectionId) const {
    const ENetPeer* peer = m_server ? m_server->FindPeer(connectionId) : nullptr;
    char host[32];
    if (!peer || enet_address_get_host_ip(&peer->address, host, sizeof host) != 0) return {};
    return fmt::format("{}:{}", host, peer->address.port);
}

void UdpTransport::SendToServer(Channel channel, ByteSpan data) {
    if (m_client) m_client->Send(SERVER_CONNECTION_ID, channel, data);
}

void UdpTransport::SendToClient(Channel channel, ByteSpan data, int connectionId) {
    if (m_server) m_server->Send(connectionId, channel, data);
}

void UdpTransport::IterateIncoming(NetSide side) {
    Socket* socket = SocketOf(side);
    if (!socket) return;
    socket->Receive();
    if (socket->HasLostServer()) StopConnection(NetSide::Client);
}

void UdpTransport::IterateOutgoing(NetSide side) {
    if (Socket* socket = SocketOf(side)) socket->Flush();
}

size_t UdpTransport::GetMTU(Channel) const {
    return MAX_DATAGRAM_SIZE;
}

size_t UdpTransport::GetQueuedBytes(NetSide side, int connectionId) const {
    const Socket* socket = SocketOf(side);
    return socket ? socket->QueuedBytes(side == NetSide::Server ? connectionId : SERVER_CONNECTION_ID) : 0;
}

uint32_t UdpTransport::GetReceivedBytes(NetSide side) const {
    const Socket* socket = SocketOf(side);
    return socket ? socket->ReceivedBytes() : 0;
}

uint32_t UdpTransport::GetReceivedDatagrams(NetSide side) const {
    const Socket* socket = SocketOf(side);
    return socket ? socket->ReceivedDatagrams() : 0;
}

} // namespace pimlet
