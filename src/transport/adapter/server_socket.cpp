/*
 * Runs the listening side: it starts and stops the manager, gives each established connection an
 * id and a PeerLink, and passes what arrives to the transport. Clients enter the two maps, and
 * leave them one by one, only through the notices that IterateIncoming drains, while
 * IterateOutgoing flushes the links. A kick or an overflow therefore only closes the link, and its
 * id stays known until the Closed notice is handled. StopSocket empties both maps at once.
 */
#include "transport/adapter/server_socket.h"

#include "engine/base/log.h"
#include "transport/adapter/nerivo.h"

namespace pimlet {

using enum LocalConnectionState;

void ServerSocket::StartConnection(uint16_t port, int maximumClients, const std::string& ipv4BindAddress,
                                   const std::string& ipv6BindAddress, nerivo::NerivoConfig config) {
    // A server that is already running is stopped first, so a successful restart passes through
    // Stopping, Stopped, Starting and Started.
    StopConnection();
    SetConnectionState(Starting);
    m_port = port;
    config.MaximumConcurrentConnections = std::max(0, maximumClients);
    const bool isStarted = StartSocket(ipv4BindAddress, ipv6BindAddress, std::move(config));
    if (!isStarted) StopSocket();
    SetConnectionState(isStarted ? Started : Stopped);
}

bool ServerSocket::StopConnection() {
    if (GetConnectionState() != Started) return false;
    SetConnectionState(Stopping);
    StopSocket();
    SetConnectionState(Stopped);
    return true;
}

// True means that the id is known, even if its close is already under way. The link leaves the map
// later, in OnClosed.
bool ServerSocket::StopConnection(int connectionId) {
    const auto link = m_idToConnection.find(connectionId);
    if (link == m_idToConnection.end()) return false;
    link->second.BeginClose();
    return true;
}

RemoteConnectionState ServerSocket::GetRemoteConnectionState(int connectionId) const {
    const auto link = m_idToConnection.find(connectionId);
    // This asks for the library's state, not the link's phase, so a kicked client still counts as
    // Started while its last messages are on their way.
    const bool isConnected =
        link != m_idToConnection.end() && link->second.Connection().State == nerivo::ConnectionState::Connected;
    return isConnected ? RemoteConnectionState::Started : RemoteConnectionState::Stopped;
}

std::string ServerSocket::GetConnectionAddress(int connectionId) const {
    if (GetConnectionState() != Started) {
        Log::Warning("[Network] Server socket is not started.");
        return {};
    }
    const auto link = m_idToConnection.find(connectionId);
    if (link == m_idToConnection.end()) {
        Log::Warning("[Network] Connection Id {0} was not found.", connectionId);
        return {};
    }
    return link->second.Connection().RemoteEndPoint.ToString();
}

size_t ServerSocket::GetQueuedBytes(int connectionId) const {
    const auto link = m_idToConnection.find(connectionId);
    return link == m_idToConnection.end() ? 0 : link->second.QueuedBytes();
}

void ServerSocket::SendToClient(Channel channel, ByteSpan data, int connectionId) {
    if (connectionId == EVERY_CONNECTION) {
        // Send closes a link that overflows but erases nothing from the map, so the loop can go
        // on.
        for (auto& [id, link] : m_idToConnection) link.Send(channel, data);
    } else if (const auto link = m_idToConnection.find(connectionId); link != m_idToConnection.end()) {
        link->second.Send(channel, data);
    }
}

void ServerSocket::IterateIncoming() {
    DrainNotices([this](const Notice& notice, ByteSpan bytes) { OnNotice(notice, bytes); });
}

void ServerSocket::IterateOutgoing() {
    // Closing links are flushed too. Apart from the one Flush in BeginClose, this is where their
    // deadline is checked, so a kick that has to wait ends only if this keeps being called.
    for (auto& [id, link] : m_idToConnection) link.Flush();
    ReportTraffic();
}

bool ServerSocket::StartSocket(const std::string& ipv4BindAddress, const std::string& ipv6BindAddress,
                               nerivo::NerivoConfig config) {
    // Only what was asked: an IPv6 address alone binds no IPv4 interface. [::] takes IPv4 too, on one socket.
    config.BindEndPoints.clear();
    const auto bind = [&](std::string_view family, const std::string& text, std::string_view advice) {
        const auto address = text.empty() ? nerivo::IpAddress() : nerivo::IpAddress::Parse(text);
        if (!address) {
            Log::Error("[Network] {} bind address {} failed to parse. {}", family, text, advice);
            return false;
        }
        config.BindEndPoints.push_back({*address, m_port});
        return true;
    };
    // Both fields empty bind IPv4 alone, an IPv6 address by itself skips this step, and two
    // addresses give two end points, IPv4 first. A text that fails to parse ends the start before
    // a manager is started.
    if ((!ipv4BindAddress.empty() || ipv6BindAddress.empty()) &&
        !bind("IPv4", ipv4BindAddress, "Clear the bind address field to use any bind address.")) {
        return false;
    }
    if (!ipv6BindAddress.empty() &&
        !bind("IPv6", ipv6BindAddress, "Clear the IPv6 bind address field to disable IPv6 binding.")) {
        return false;
    }

    if (const nerivo::Status status = StartManager(std::move(config), std::nullopt); !status) {
        Log::Error("[Network] Server failed to start: {}", status.Message);
        return false;
    }
    // Port 0 leaves the choice to the system, so the port is read back from the first end point
    // that was bound.
    m_port = Manager()->LocalEndPoints().front().Port;
    return true;
}

void ServerSocket::StopSocket() {
    // The links close before the manager stops, because CloseNow submits its last messages and the
    // disconnect through it. The clients get no Stopped report of their own here, as their entries
    // are gone before a Closed notice could be matched to them.
    for (auto& [id, link] : m_idToConnection) link.CloseNow();
    m_idToConnection.clear();
    m_connectionToId.clear();
    m_nextConnectionId = 0;
    StopManager();
}

void ServerSocket::OnNotice(const Notice& notice, ByteSpan bytes) {
    switch (notice.kind) {
        case Notice::Kind::Established: return OnEstablished(notice.connection);
        case Notice::Kind::Closed: return OnClosed(*notice.connection);
        case Notice::Kind::Reliable:
        case Notice::Kind::Unreliable: return OnPacket(notice, bytes);
        case Notice::Kind::Exception:
            return Log::Error("[Network] Unhandled exception in Nerivo server transport: {0}", AsText(bytes));
        case Notice::Kind::Violation:
        case Notice::Kind::Mismatch: return LogViolation(bytes);
        case Notice::Kind::Departure: return LogDeparture(bytes);
        case Notice::Kind::Failed: return;
    }
}

void ServerSocket::OnEstablished(const nerivo::ConnectionPtr& connection) {
    const int id = m_nextConnectionId++;
    // Both maps are filled before the report, so that a handler can already send to the new id or
    // ask for its state.
    m_connectionToId[connection.get()] = id;
    m_idToConnection.try_emplace(id, *Manager(), connection);
    m_transport.HandleRemoteConnectionState(id, RemoteConnectionState::Started);
}

void ServerSocket::OnClosed(const nerivo::NerivoConnection& connection) {
    // The extracted node keeps the id readable after its entry is gone. Without an entry there was
    // no id to report, or StopSocket has already dropped it. Both entries go before the report, so
    // a handler that asks for this id is told Stopped.
    const auto entry = m_connectionToId.extract(&connection);
    if (!entry) return;
    m_idToConnection.erase(entry.mapped());
    m_transport.HandleRemoteConnectionState(entry.mapped(), RemoteConnectionState::Stopped);
}

void ServerSocket::OnPacket(const Notice& notice, ByteSpan data) {
    const auto entry = m_connectionToId.find(notice.connection.get());
    // A kicked player stays connected until the reason has reached them, but is no longer listened to.
    if (entry == m_connectionToId.end() || !m_idToConnection.at(entry->second).IsOpen()) return;
    m_transport.HandleServerReceivedDataArgs(entry->second, data, ChannelOf(notice));
}

} // namespace pimlet
