#include "engine/net/transports/half_open_guard.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <enet/enet.h>

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

// ENet's intercept knows only the host.
ProcessWide<std::vector<std::pair<ENetHost*, HalfOpenGuard*>>> s_guards;

// What a connection request carries: the header with the peer id that means "none yet", and the command.
struct Request {
    enet_uint32 connectId;
};

std::optional<Request> ReadRequest(const enet_uint8* data, size_t size) {
    if (size < sizeof(enet_uint16)) return std::nullopt;
    const enet_uint16 peerId = static_cast<enet_uint16>(data[0] << 8 | data[1]);
    // A compressed datagram is dropped by a host without a compressor, as this one is.
    if ((peerId & ~ENET_PROTOCOL_HEADER_FLAG_MASK & ~ENET_PROTOCOL_HEADER_SESSION_MASK) !=
            ENET_PROTOCOL_MAXIMUM_PEER_ID ||
        (peerId & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)) {
        return std::nullopt;
    }
    const size_t header = (peerId & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader) : 2;
    if (size < header + sizeof(ENetProtocolConnect)) return std::nullopt;
    const auto* command = reinterpret_cast<const ENetProtocolConnect*>(data + header);
    if ((command->header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return std::nullopt;
    return Request{command->connectID};
}

} // namespace

HalfOpenGuard::HalfOpenGuard(ENetHost& host, size_t slotCount) : m_host(host), m_slots(slotCount) {
    s_guards->emplace_back(&host, this);
    host.intercept = &HalfOpenGuard::Intercept;
}

HalfOpenGuard::~HalfOpenGuard() {
    m_host.intercept = nullptr;
    std::erase(*s_guards, std::pair(&m_host, this));
}

int HalfOpenGuard::Intercept(ENetHost* host, ENetEvent*) {
    const auto found = std::ranges::find(*s_guards, host, &std::pair<ENetHost*, HalfOpenGuard*>::first);
    if (found == s_guards->end()) return 0;
    if (const auto request = ReadRequest(host->receivedData, host->receivedDataLength)) {
        found->second->BeforeRequest(host->receivedAddress.host, host->receivedAddress.port, request->connectId);
    }
    return 0;
}

bool HalfOpenGuard::IsHalfOpen(size_t slot) {
    const ENetPeer& peer = m_host.peers[slot];
    Slot& known = m_slots[slot];
    if (peer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) return known.halfOpen = false;
    if (!known.halfOpen || known.connectId != peer.connectID) known = {peer.connectID, m_now, true};
    return true;
}

// ENet walks every slot for each request as well, to count the peers of the address as this does: all but those
// that are free or that this host dials. A request finds room when the address holds its share of waiting peers, or
// all that ENet lets it hold, by taking the place of the oldest.
void HalfOpenGuard::BeforeRequest(unsigned fromHost, unsigned short fromPort, unsigned connectId) {
    std::optional<size_t> oldest;
    int halfOpen = 0;
    size_t peers = 0;
    for (size_t slot = 0; slot < m_host.peerCount; ++slot) {
        const ENetPeer& peer = m_host.peers[slot];
        if (peer.address.host != fromHost || peer.state == ENET_PEER_STATE_DISCONNECTED ||
            peer.state == ENET_PEER_STATE_CONNECTING) {
            continue;
        }
        ++peers;
        if (!IsHalfOpen(slot)) continue;
        // A request sent again is one that ENet knows already.
        if (peer.address.port == fromPort && peer.connectID == connectId) return;
        ++halfOpen;
        if (!oldest || m_slots[slot].since < m_slots[*oldest].since) oldest = slot;
    }
    if (oldest && (halfOpen >= PER_ADDRESS || peers >= m_host.duplicatePeers)) {
        Release(*oldest, "a newer request from its address took its place");
    }
}

void HalfOpenGuard::Update(double now) {
    m_now = now;
    if (now < m_nextSweep) return;
    m_nextSweep = now + SWEEP_INTERVAL;
    for (size_t slot = 0; slot < m_host.peerCount; ++slot) {
        if (IsHalfOpen(slot) && now - m_slots[slot].since >= TIMEOUT_SECONDS) {
            Release(slot, "its handshake did not finish in time");
        }
    }
}

void HalfOpenGuard::Release(size_t slot, const char* why) {
    ENetPeer& peer = m_host.peers[slot];
    char address[32] = "?";
    enet_address_get_host_ip(&peer.address, address, sizeof address);
    m_released.WriteFrom(address, "[Network] Dropped a connection request from {}:{}: {}", address, peer.address.port,
                         why);
    enet_peer_reset(&peer);
    m_slots[slot].halfOpen = false;
}

} // namespace pimlet
