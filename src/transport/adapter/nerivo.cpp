/*
 * Routes the framework's calls to the server or the client socket, according to the side or to the
 * presence of a connection id. It keeps the configuration from which each start takes its own
 * copy, so later changes to the stored one must also be passed to running managers, as SetTimeout
 * does. Both sides can run at once, and each is started, iterated and stopped separately.
 */
#include "transport/adapter/nerivo.h"

#include <limits>

#include "engine/base/log.h"

namespace pimlet {
namespace {

Channel SanitizeChannel(Channel channel) {
    if (channel <= Channel::Unreliable) return channel;
    // An enum can hold a number outside its named values, so it is checked before it reaches a
    // socket.
    Log::Warning("[Network] Channel {0} is out of range. Defaulting to reliable.", static_cast<int>(channel));
    return Channel::Reliable;
}

} // namespace

Nerivo::Nerivo(nerivo::NerivoConfig config, EventLoopFactory makeEventLoop)
    : m_nerivoConfig(std::move(config)), m_makeEventLoop(std::move(makeEventLoop)) {}

uint16_t Nerivo::GetPort() const {
    // When both sides run, the server's port is the answer; when neither does, the configured one
    // is.
    if (m_serverSocket.Manager()) return m_serverSocket.GetPort();
    return m_clientSocket.Manager() ? m_clientSocket.GetPort() : Transport::GetPort();
}

void Nerivo::SetMaximumClients(int count) {
    Transport::SetMaximumClients(count);
    // Kept here as well as in the base, from which StartConnection takes it afresh for a server.
    m_serverMaximumClients = count;
}

int Nerivo::GetMaximumClients() const {
    // Stays one below the largest int, so that adding one to the result cannot overflow.
    return std::min(m_serverMaximumClients, std::numeric_limits<int>::max() - 1);
}

// The side is ignored, as both share one timeout. 2.5 seconds become 2500; negative values become
// 0, and the upper bound keeps the cast within 32 bits.
void Nerivo::SetTimeout(float seconds, NetSide) {
    // Written so that NaN counts as 0.
    const auto milliseconds = static_cast<uint32_t>(seconds > 0 ? std::min<double>(seconds * 1000.0f, UINT32_MAX) : 0);
    const auto apply = [milliseconds](nerivo::NerivoConfig& config) {
        config.Connection.TimeoutMilliseconds = milliseconds;
    };
    apply(m_nerivoConfig);
    // A running manager was given its own configuration at its start, so changing the stored one
    // would not reach it.
    for (nerivo::NerivoManager* manager : {m_serverSocket.Manager(), m_clientSocket.Manager()}) {
        if (manager) manager->Reconfigure(apply);
    }
}

float Nerivo::GetTimeout(NetSide) const {
    return static_cast<float>(m_nerivoConfig.Connection.TimeoutMilliseconds) / 1000.0f;
}

bool Nerivo::StartConnection(NetSide side) {
    const uint16_t port = Transport::GetPort();
    if (side == NetSide::Server) {
        m_serverMaximumClients = Transport::GetMaximumClients();
        nerivo::NerivoConfig config = m_nerivoConfig;
        // Only a positive limit replaces the configured one, and only in this start's copy.
        if (GetPeersPerAddress() > 0) config.MaximumConnectionsPerAddress = static_cast<uint32_t>(GetPeersPerAddress());
        m_serverSocket.StartConnection(port, m_serverMaximumClients, GetServerBindAddress(AddressType::IPv4),
                                       GetServerBindAddress(AddressType::IPv6), std::move(config));
    } else {
        m_clientSocket.StartConnection(GetClientAddress(), port, m_nerivoConfig);
    }
    // The sockets' start methods return nothing, so success is read from the state that they leave
    // behind.
    return GetConnectionState(side) == LocalConnectionState::Started;
}

bool Nerivo::StopConnection(NetSide side) {
    return side == NetSide::Server ? m_serverSocket.StopConnection() : m_clientSocket.StopConnection();
}

bool Nerivo::StopConnection(int connectionId, bool) {
    return m_serverSocket.StopConnection(connectionId);
}

void Nerivo::Shutdown() {
    // The client goes first, so one connected to the server in this same process leaves while that
    // still runs.
    StopConnection(NetSide::Client);
    StopConnection(NetSide::Server);
}

LocalConnectionState Nerivo::GetConnectionState(NetSide side) const {
    return side == NetSide::Server ? m_serverSocket.GetConnectionState() : m_clientSocket.GetConnectionState();
}

RemoteConnectionState Nerivo::GetConnectionState(int connectionId) const {
    return m_serverSocket.GetRemoteConnectionState(connectionId);
}

std::string Nerivo::GetConnectionAddress(int connectionId) const {
    return m_serverSocket.GetConnectionAddress(connectionId);
}

void Nerivo::SendToServer(Channel channel, ByteSpan data) {
    m_clientSocket.SendToServer(SanitizeChannel(channel), data);
}

void Nerivo::SendToClient(Channel channel, ByteSpan data, int connectionId) {
    m_serverSocket.SendToClient(SanitizeChannel(channel), data, connectionId);
}

void Nerivo::IterateIncoming(NetSide side) {
    side == NetSide::Server ? m_serverSocket.IterateIncoming() : m_clientSocket.IterateIncoming();
}

void Nerivo::IterateOutgoing(NetSide side) {
    side == NetSide::Server ? m_serverSocket.IterateOutgoing() : m_clientSocket.IterateOutgoing();
}

// With segmentation on, the framework may hand over messages as long as the library can split.
size_t Nerivo::GetMTU(Channel channel) const {
    const nerivo::NerivoConfig& config = m_nerivoConfig;
    // The comparison with the header size keeps the subtraction below from going under zero.
    const bool isSplit =
        config.MaximumSegments != nerivo::NerivoConfig::DisabledMaximumSegments &&
        config.MaximumTransmissionUnit > nerivo::PacketHeader::MaxHeaderSize &&
        (channel == Channel::Reliable || config.UnreliableSegmentMode != nerivo::UnreliableSegmentMode::Disabled);
    if (!isSplit) return nerivo::MaximumUnsegmentedPayload(config.MaximumTransmissionUnit);
    // If a datagram has room for 1000 bytes after the largest header and 4 segments are allowed,
    // this gives 4000. The product is computed in size_t, not in the narrower type of the
    // settings.
    return size_t{config.MaximumTransmissionUnit - nerivo::PacketHeader::MaxHeaderSize} * config.MaximumSegments;
}

size_t Nerivo::GetQueuedBytes(NetSide side, int connectionId) const {
    // The client has a single connection, so the id matters only for the server.
    return side == NetSide::Server ? m_serverSocket.GetQueuedBytes(connectionId) : m_clientSocket.GetQueuedBytes();
}

} // namespace pimlet
