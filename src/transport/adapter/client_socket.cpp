/*
 * Starting resolves the host, starts a manager and dials, and the outcome is reported as Started
 * or Stopped before the call returns. From then on IterateIncoming hands the queued notices to
 * OnNotice, whose false leads to StopConnection, while SendToServer gives data to the link and
 * IterateOutgoing flushes it. The link exists only between a successful Dial and StopSocket, so
 * its presence guards each of these steps.
 */
#include "transport/adapter/client_socket.h"

#include "engine/base/log.h"
#include "transport/adapter/nerivo.h"

namespace pimlet {
namespace {

// Servers listen on IPv4 unless told otherwise, whatever order a name's addresses come in.
std::optional<nerivo::IpAddress> ResolvePreferringV4(const std::string& host) {
    const std::vector<nerivo::IpAddress> addresses = nerivo::IpAddress::Resolve(host);
    if (addresses.empty()) return std::nullopt;
    // False sorts before true, so the first IPv4 address wins, and an IPv6 one is taken only when
    // there is no other.
    return std::ranges::min(addresses, {}, &nerivo::IpAddress::IsV6);
}

} // namespace

using enum LocalConnectionState;

void ClientSocket::StartConnection(const std::string& address, uint16_t port, nerivo::NerivoConfig config) {
    // A connection that is still running is ended first, and its Stopping and Stopped are reported
    // ahead of the new Starting.
    StopConnection();
    SetConnectionState(Starting);
    m_serverPort = port;
    const bool isStarted = StartSocket(address, std::move(config));
    // Dial can fail after the manager has started, so the leftovers are torn down before Stopped
    // is reported.
    if (!isStarted) StopSocket();
    SetConnectionState(isStarted ? Started : Stopped);
}

bool ClientSocket::StopConnection() {
    if (GetConnectionState() != Started) return false;
    SetConnectionState(Stopping);
    StopSocket();
    SetConnectionState(Stopped);
    return true;
}

void ClientSocket::SendToServer(Channel channel, ByteSpan data) {
    if (m_serverConnection) m_serverConnection->Send(channel, data);
}

// Data and the end of the connection come through one queue, so a kick's notice is reported before the stop.
void ClientSocket::IterateIncoming() {
    if (!m_serverConnection) return;
    bool isAlive = true;
    // After the first notice that ends the connection, the rest of the batch is skipped. The stop
    // waits until the loop is over, because StopSocket drains the queue through the same batch
    // object.
    DrainNotices([&](const Notice& notice, ByteSpan bytes) { isAlive = isAlive && OnNotice(notice, bytes); });
    if (!isAlive) StopConnection();
}

void ClientSocket::IterateOutgoing() {
    if (m_serverConnection) m_serverConnection->Flush();
    ReportTraffic();
}

bool ClientSocket::StartSocket(const std::string& address, nerivo::NerivoConfig config) {
    const std::optional<nerivo::IpAddress> resolved = ResolvePreferringV4(address);
    if (!resolved) {
        Log::Error("[Network] Could not resolve server address: {}.", address);
        return false;
    }
    const nerivo::Status status = Dial({*resolved, m_serverPort}, std::move(config));
    if (!status)
        Log::Error("[Network] Client failed to connect to {0}:{1} - {2}", address, m_serverPort, status.Message);
    return static_cast<bool>(status);
}

nerivo::Status ClientSocket::Dial(const nerivo::EndPoint& server, nerivo::NerivoConfig config) {
    nerivo::IpAddress source = server.Address.IsV6() ? nerivo::IpAddress::AnyV6() : nerivo::IpAddress();
    if (!m_sourceAddress.empty()) {
        const std::optional<nerivo::IpAddress> parsed = nerivo::IpAddress::Parse(m_sourceAddress);
        if (!parsed) return {nerivo::StatusCode::ArgumentOutOfRange, "not an address to send from: " + m_sourceAddress};
        source = *parsed;
    }
    // Port 0 lets the system choose a free local port.
    config.BindEndPoints = {{source, 0}};
    config.MaximumConcurrentConnections = 1; // The server takes the only place, so nobody else's handshake is accepted.
    if (nerivo::Status status = StartManager(std::move(config), server); !status) return status;

    auto [status, connection] = Manager()->ConnectAsync(server);
    if (status) m_serverConnection.emplace(*Manager(), std::move(connection));
    return status;
}

// Changes no connection state, so the destructor can use it without calling back into the
// transport. The link was made from the manager and therefore goes first.
void ClientSocket::StopSocket() {
    if (m_serverConnection) m_serverConnection->CloseNow();
    m_serverConnection.reset();
    m_hasServerAnswered = false;
    StopManager();
}

// Returns false when the connection is over.
bool ClientSocket::OnNotice(const Notice& notice, ByteSpan bytes) {
    // Notices without a connection, such as logged violations and failures, pass this test. Those
    // of another connection are ignored and do not count as an end.
    if (notice.connection && notice.connection.get() != &m_serverConnection->Connection()) return true;
    switch (notice.kind) {
        case Notice::Kind::Established: m_hasServerAnswered = true; break;
        case Notice::Kind::Closed: return false;
        case Notice::Kind::Reliable:
        case Notice::Kind::Unreliable: m_transport.HandleClientReceivedDataArgs(bytes, ChannelOf(notice)); break;
        case Notice::Kind::Exception:
            Log::Error("[Network] Unhandled exception in Nerivo client transport: {0}", AsText(bytes));
            break;
        case Notice::Kind::Violation: LogViolation(bytes); break;
        case Notice::Kind::Mismatch:
            LogViolation(bytes);
            // The transport is told which setting differs, but the link is not ended here: that is
            // left to the Closed notice.
            m_transport.HandleClientProblem("--nerivo-max-segments");
            break;
        case Notice::Kind::Departure: LogDeparture(bytes); break;
        case Notice::Kind::Failed:
            if (m_hasServerAnswered) break; // The network has duplicated the answer, which looks like a replay.
            Log::Warning("[Network] Client connection failed: {0} - {1}", ToString(notice.reason), AsText(bytes));
            return false;
    }
    return true;
}

} // namespace pimlet
