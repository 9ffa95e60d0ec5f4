/*
 * Gives the connections of several transports one series of ids, and routes calls made with such
 * an id to the transport that owns the connection. Each Branch listens to one transport, turns its
 * ids into shared ones and passes its events up; FindRoute turns a shared id back on the way down.
 * Both work on one route table, which a branch fills when a connection starts and empties when it
 * ends. Connections over the limit are noted during a transport's callbacks and closed only once
 * its IterateIncoming has returned.
 */
#include "engine/net/transports/transport_multiplexer.h"

#include <algorithm>
#include <utility>

#include "engine/base/log.h"
#include "engine/net/link/message_link.h"
#include "engine/net/net_address.h"

namespace pimlet {

// One of the transports, and the translation of its connection ids into the multiplexer's.
class TransportMultiplexer::Branch final : private TransportListener {
public:
    Branch(TransportMultiplexer& multiplexer, std::unique_ptr<Transport> transport)
        : m_multiplexer(multiplexer), m_transport(std::move(transport)) {
        m_transport->Initialize(*this);
    }

    Transport& Get() const { return *m_transport; }

    // A listener must not call back into its transport, so a refused connection is closed once it has reported. The
    // notice goes first, and the goodbye waits behind it.
    void CloseRefused() {
        // The list is emptied before the loop, so a callback that runs during the closing cannot
        // change what is being walked.
        for (const int connectionId : std::exchange(m_refused, {})) {
            if (m_multiplexer.m_refusalNotice.empty()) {
                m_transport->StopConnection(connectionId, true);
                continue;
            }
            MessageLink link(*m_transport, NetSide::Server, connectionId, 0);
            link.Queue(Channel::Reliable, m_multiplexer.m_refusalNotice);
            link.Flush(true);
            m_transport->StopConnection(connectionId, false);
        }
    }

private:
    void OnRemoteConnectionState(int connectionId, RemoteConnectionState state) override {
        // The cached pointer must not outlive the route that is extracted below.
        m_multiplexer.RoutesChanged();
        if (state == RemoteConnectionState::Started) {
            std::string address = m_transport->GetConnectionAddress(connectionId);
            std::string network = NetworkOf(address);
            // A refused connection gets no shared id and no count, so its later data and its end
            // find nothing in m_sharedIds and go no further.
            if (!m_multiplexer.AdmitsAnotherFrom(network)) {
                m_multiplexer.NoteRefusal(address, network);
                m_refused.push_back(connectionId);
                return;
            }
            ++m_multiplexer.m_countByNetwork[network];
            const int sharedId = m_sharedIds[connectionId] = m_multiplexer.m_nextConnectionId++;
            // The route stands before the server hears of the connection, so its handler can
            // already send to it or ask for its address.
            m_multiplexer.m_routes[sharedId] = {m_transport.get(), connectionId, std::move(address),
                                                std::move(network)};
            m_multiplexer.HandleRemoteConnectionState(sharedId, state);
        } else if (const auto ended = m_sharedIds.extract(connectionId)) {
            // CloseServer may have cleared the routes already; then the counts stay untouched, but
            // the end is still reported.
            if (auto route = m_multiplexer.m_routes.extract(ended.mapped())) {
                m_multiplexer.ForgetConnectionFrom(route.mapped().network);
                m_multiplexer.m_endedAddresses[ended.mapped()] = std::move(route.mapped().address);
            }
            m_multiplexer.HandleRemoteConnectionState(ended.mapped(), state);
        }
    }

    void OnServerReceivedData(int connectionId, ByteSpan data, Channel channel) override {
        const auto found = m_sharedIds.find(connectionId);
        if (found != m_sharedIds.end()) m_multiplexer.HandleServerReceivedDataArgs(found->second, data, channel);
    }

    double TransportTime() const override { return m_multiplexer.Now(); }

    TransportMultiplexer& m_multiplexer;
    std::unordered_map<int, int> m_sharedIds;
    std::vector<int> m_refused;
    // Declared last and so destroyed first, while the id map and the refusal list that its
    // callbacks use still exist.
    std::unique_ptr<Transport> m_transport;
};

TransportMultiplexer::TransportMultiplexer() = default;
// Defined here because destroying the vector of branches needs the complete Branch type.
TransportMultiplexer::~TransportMultiplexer() = default;

void TransportMultiplexer::Add(std::unique_ptr<Transport> transport) {
    // The transport keeps the branch as its listener, so each branch lives on the heap, where
    // growth of the vector does not move it.
    m_branches.push_back(std::make_unique<Branch>(*this, std::move(transport)));
}

const Transport& TransportMultiplexer::At(size_t index) const {
    return m_branches.at(index)->Get();
}

bool TransportMultiplexer::OpenServer() {
    for (const auto& branch : m_branches) {
        Transport& transport = branch->Get();
        transport.SetTimeout(GetTimeout(NetSide::Server), NetSide::Server);
        // With a limit of 8, each transport lets in 12 peers of one address; 0 stays 0, for no
        // limit.
        transport.SetPeersPerAddress(m_maximumPerAddress > 0 ? m_maximumPerAddress + REFUSED_PEERS_PER_ADDRESS : 0);
        transport.StartConnection(NetSide::Server);
        transport.IterateIncoming(NetSide::Server);
        if (transport.GetConnectionState(NetSide::Server) != LocalConnectionState::Started) {
            CloseServer();
            return false;
        }
    }
    return true;
}

void TransportMultiplexer::CloseServer() {
    for (const auto& branch : m_branches) branch->Get().StopConnection(NetSide::Server);
    m_routes.clear();
    // m_nextConnectionId is not reset with the rest, so a server started again does not repeat old
    // numbers.
    RoutesChanged();
    m_endedAddresses.clear();
    m_countByNetwork.clear();
}

bool TransportMultiplexer::AdmitsAnotherFrom(const std::string& network) const {
    if (m_maximumPerAddress <= 0) return true;
    const auto found = m_countByNetwork.find(network);
    // With a limit of 3, a network that holds 2 gets another and one that holds 3 does not.
    return found == m_countByNetwork.end() || found->second < m_maximumPerAddress;
}

void TransportMultiplexer::ForgetConnectionFrom(const std::string& network) {
    const auto found = m_countByNetwork.find(network);
    if (found != m_countByNetwork.end() && --found->second <= 0) m_countByNetwork.erase(found);
}

void TransportMultiplexer::NoteRefusal(const std::string& address, const std::string& network) {
    m_refusals.WriteFrom(network,
                         "[Network] Refused a connection from {}: its address holds {}, the limit of one address",
                         address, m_maximumPerAddress);
}

const TransportMultiplexer::Route* TransportMultiplexer::FindRoute(int connectionId) const {
    // The pointer is tested as well because m_lastRouteId starts at 0, which is a real id. New
    // routes leave it valid, since an unordered_map does not move its elements; only removal ends
    // it.
    if (m_lastRoute && m_lastRouteId == connectionId) return m_lastRoute;
    const auto found = m_routes.find(connectionId);
    if (found == m_routes.end()) return nullptr;
    m_lastRouteId = connectionId;
    return m_lastRoute = &found->second;
}

bool TransportMultiplexer::StopConnection(int connectionId, bool immediately) {
    const Route* route = FindRoute(connectionId);
    // The transport may report the end during this call, which destroys the route, so nothing may
    // read the route afterwards.
    return route && route->transport->StopConnection(route->connectionId, immediately);
}

std::string TransportMultiplexer::GetConnectionAddress(int connectionId) const {
    if (const Route* route = FindRoute(connectionId)) return route->address;
    const auto ended = m_endedAddresses.find(connectionId);
    return ended == m_endedAddresses.end() ? std::string() : ended->second;
}

void TransportMultiplexer::SendToClient(Channel channel, ByteSpan data, int connectionId) {
    if (const Route* route = FindRoute(connectionId))
        route->transport->SendToClient(channel, data, route->connectionId);
}

void TransportMultiplexer::IterateIncoming(NetSide side) {
    // Addresses of ended connections thus last from one call to the next, which is how long the
    // server has to ask for them.
    m_endedAddresses.clear();
    for (const auto& branch : m_branches) {
        branch->Get().IterateIncoming(side);
        branch->CloseRefused();
    }
}

void TransportMultiplexer::IterateOutgoing(NetSide side) {
    for (const auto& branch : m_branches) branch->Get().IterateOutgoing(side);
}

size_t TransportMultiplexer::GetMTU(Channel channel) const {
    // Without any transport this stays SIZE_MAX.
    size_t smallest = SIZE_MAX;
    for (const auto& branch : m_branches) smallest = std::min(smallest, branch->Get().GetMTU(channel));
    return smallest;
}

size_t TransportMultiplexer::GetQueuedBytes(NetSide side, int connectionId) const {
    const Route* route = FindRoute(connectionId);
    return route ? route->transport->GetQueuedBytes(side, route->connectionId) : 0;
}

} // namespace pimlet
