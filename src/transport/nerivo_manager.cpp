/*
 * Carries calls from other threads over to the loop's thread and drives the protocol from there.
 * Connecting, binding and reconfiguring go through Invoke, which waits; sends and disconnects go
 * to Submit, which as a rule queues them. On each turn of the loop, RunCommands works through part
 * of a batch and passes its commands to Run, and so to the sender in m_context. A reliable send
 * claims its place in the connection's window before it is queued, so dropping it later means
 * giving that place back. Stopping clears m_isStarted first, then drains the queue while the
 * sockets are still open.
 */
#include "transport/nerivo_manager.h"

#include <fmt/core.h>

#include "transport/security/crypto.h"

namespace nerivo {
namespace {

// The message in Checked repeats this figure as text, so the two have to change together.
constexpr uint32_t LONGEST_ASSEMBLY_TIMEOUT_MILLISECONDS = 300'000;
// A server's tick hands over thousands of sends at once. Taken a share at a time, they leave the thread free to read
// its socket in between, which would otherwise overflow meanwhile.
constexpr size_t COMMANDS_PER_TURN = 256;
// And within a turn, the socket is read after each of these. A busy server's losses would otherwise be
// acknowledgements, whose messages then come again on top of what keeps it busy.
constexpr size_t COMMANDS_BETWEEN_READS = 64;

// Runs before the context is built, so a bad configuration throws before anything is copied from
// it. Exactly 300,000 ms passes, 300,001 throws.
NerivoConfig Checked(NerivoConfig config) {
    if (config.BindEndPoints.empty()) throw std::invalid_argument("At least one bind endpoint is required.");
    if (config.SegmentAssemblyTimeoutMilliseconds > LONGEST_ASSEMBLY_TIMEOUT_MILLISECONDS) {
        throw std::out_of_range("SegmentAssemblyTimeoutMilliseconds must not exceed 300000 (5 minutes).");
    }
    return config;
}

Status Refused(std::string message) {
    return {StatusCode::InvalidOperation, std::move(message)};
}

Status NotRunning() {
    return Refused("Engine is not running.");
}

Status SocketFailure(std::error_code error) {
    return {StatusCode::SocketError, error.message()};
}

} // namespace

// Members are made in the order of their declaration, which matters here: the context refers to
// the loop, and the maintenance to the context. The last two read the context's copy because
// config has been moved from. They are const, so a later Reconfigure does not alter them.
NerivoManager::NerivoManager(NerivoConfig config, std::unique_ptr<IEventLoop> loop)
    : m_loop(std::move(loop)),
      m_context(Checked(std::move(config)), *m_loop, *this),
      m_maintenance(m_context),
      m_isSegmentingEnabled(m_context.Config.MaximumSegments != NerivoConfig::DisabledMaximumSegments),
      m_maximumUnsegmentedPayload(MaximumUnsegmentedPayload(m_context.Config.MaximumTransmissionUnit)) {}

Status NerivoManager::StartAsync() {
    if (m_isStarted) return Refused("Engine is already running.");
    if (m_isDisposed) return {StatusCode::ObjectDisposed, "NerivoManager"};
    // The loop is not started yet, so sockets and maintenance are in place before its first turn.
    // m_isStarted doubles as the result of the lambda.
    Invoke([this] {
        if (!OpenSockets()) return;
        m_maintenance.Start();
        m_isStarted = true;
    });
    if (!m_isStarted) return Refused("Failed to bind any configured endpoints.");
    m_loop->Start([this] { RunCommands(COMMANDS_PER_TURN); });
    return {};
}

void NerivoManager::StopAsync() {
    if (m_loop->IsCurrentThread()) throw std::logic_error("A manager cannot be stopped by its own handlers.");
    // New sends are refused from here on, and a repeated stop, such as the destructor's after
    // Dispose, ends at once.
    if (!m_isStarted.exchange(false)) return;
    m_loop->Stop();
    Invoke([this] {
        RunCommands(SIZE_MAX); // What is left of the batch that was running,
        RunCommands(SIZE_MAX); // and what came after it.
        m_natPunches.clear();
        m_maintenance.Stop();
        // The sender was opened on sockets that the ingress engines own, so it closes before they
        // go, and after the commands that needed it.
        m_context.Sender.Close();
        m_ingressEngines.clear();
    });
}

void NerivoManager::Dispose() {
    StopAsync();
    m_isDisposed = true;
}

NerivoManager::ConnectResult NerivoManager::ConnectAsync(const EndPoint& remote) {
    ConnectResult result;
    Invoke([&] { result = Connect(remote); });
    return result;
}

Status NerivoManager::SendAsync(const ConnectionPtr& connection, ByteView payload, bool isReliable) {
    if (!m_isStarted) return NotRunning();
    {
        // The lock must end before Submit. On the loop's thread Submit runs the command at once,
        // and a PacketSent handler that sends again would lock this non-recursive mutex a second
        // time.
        std::lock_guard lock(m_configMutex);
        if (Status size = CheckSize(payload.size(), isReliable); !size) return size;
        // Comes after CheckSize, which may have turned isReliable on. Claiming the place now lets
        // the caller learn of a full window at once.
        if (isReliable && !connection->PendingReliableQueue.TryReserve(m_context.Config.Reliable.MaximumPending)) {
            return {StatusCode::Backpressure, "Reliable backpressure limit reached."};
        }
    }
    Submit({isReliable ? Command::Kind::SendReliable : Command::Kind::SendUnreliable, connection}, payload);
    return {};
}

Status NerivoManager::SendRawAsync(const EndPoint& target, ByteView datagram) {
    if (!m_isStarted) return NotRunning();
    Submit({Command::Kind::SendRaw, nullptr, target}, datagram);
    return {};
}

Status NerivoManager::DisconnectAsync(const ConnectionPtr& connection) {
    if (!m_isStarted) return SocketFailure(std::make_error_code(std::errc::bad_file_descriptor));
    Submit({Command::Kind::Disconnect, connection});
    return {};
}

NerivoConfig NerivoManager::Config() const {
    std::lock_guard lock(m_configMutex);
    return m_context.Config;
}

// The change runs with the mutex held, so it must not call Config or SendAsync on this manager: it
// would wait for itself.
void NerivoManager::Reconfigure(const std::function<void(NerivoConfig&)>& change) {
    Invoke([&] {
        std::lock_guard lock(m_configMutex);
        change(m_context.Config);
    });
}

std::vector<EndPoint> NerivoManager::LocalEndPoints() const {
    std::vector<EndPoint> endPoints;
    m_loop->Invoke([&] {
        for (const IngressEngine& ingress : m_ingressEngines) endPoints.push_back(ingress.Socket().LocalEndPoint());
    });
    return endPoints;
}

bool NerivoManager::OpenSockets() {
    // Config returns a copy, so a ConnectionFailed handler may reconfigure the manager without
    // disturbing this loop.
    for (const EndPoint& local : Config().BindEndPoints) Bind(local);
    if (m_ingressEngines.empty()) return false;

    // With IPv6 sockets alone, IPv4 traffic leaves through the first of them. Where several
    // sockets share a family, the last one bound does the sending.
    IDatagramSocket* ipv4Socket = &m_ingressEngines.front().Socket();
    IDatagramSocket* ipv6Socket = nullptr;
    for (const IngressEngine& ingress : m_ingressEngines) {
        (ingress.Socket().LocalEndPoint().Address.IsV6() ? ipv6Socket : ipv4Socket) = &ingress.Socket();
    }
    m_context.Sender.Open(*ipv4Socket, ipv6Socket);
    return true;
}

void NerivoManager::Bind(const EndPoint& local) {
    // An IPv6 socket takes IPv4 as well, unless an IPv4 socket has its port already: Linux would refuse that.
    const bool isPortTakenForV4 = std::ranges::any_of(m_ingressEngines, [&](const IngressEngine& ingress) {
        // This is the port actually bound. If an IPv4 entry with port 0 was given port 50000, an
        // IPv6 entry with port 0 does not match it.
        const EndPoint bound = ingress.Socket().LocalEndPoint();
        return !bound.Address.IsV6() && bound.Port == local.Port;
    });
    const SocketOptions options{isPortTakenForV4, m_context.Config.SocketReceiveBufferBytes,
                                m_context.Config.SocketSendBufferBytes};
    std::error_code error;
    if (std::unique_ptr<IDatagramSocket> socket = m_loop->Bind(local, options, error)) {
        // The engine's receive callback captures its own address, so the engines live in a list,
        // which never moves its elements.
        m_ingressEngines.emplace_back(m_context, std::move(socket));
    } else {
        m_context.RaiseConnectionFailed(local, ConnectionRejectedReason::BindFailed, error.message());
    }
}

NerivoManager::ConnectResult NerivoManager::Connect(const EndPoint& remote) {
    if (!m_isStarted) return {Refused("Engine not started.")};
    const uint64_t signature = m_context.Security.ComputeSignature(remote);
    if (m_context.Security.IsBlacklisted(signature)) {
        m_context.RaiseConnectionFailed(remote, ConnectionRejectedReason::Blacklisted);
        return {Refused("Remote endpoint is blacklisted.")};
    }

    ConnectionPtr connection = m_context.Connections.CreateNew(remote, signature, m_loop->Now());
    connection->WasDialled = true;
    FillSecureRandom(connection->HandshakeNonce);
    // The nonce stays on the connection because resends repeat it, and this stamp starts the wait
    // before the first resend.
    connection->LastHandshakeSentTicks = m_loop->Now();
    if (const std::error_code error = m_context.Sender.SendHandshake(remote, connection->HandshakeNonce))
        return {SocketFailure(error)};
    if (m_context.Config.NatTraversal.Mode == NatTraversalMode::FullCone) {
        // Finished punches stay in the list until the next dial in this mode, or a stop.
        m_natPunches.remove_if(std::mem_fn(&NatPunch::IsFinished));
        m_natPunches.emplace_back(m_context, connection);
    }
    return {{}, std::move(connection)};
}

// May turn a long unreliable message into a reliable one.
Status NerivoManager::CheckSize(size_t length, bool& isReliable) const {
    if (length <= m_maximumUnsegmentedPayload) return {};
    if (!m_isSegmentingEnabled) {
        return Refused(fmt::format(
            "Payload ({0} bytes) exceeds the MTU-based limit ({1} bytes). Set MaximumSegments to enable segmentation.",
            length, m_maximumUnsegmentedPayload));
    }
    // Read on the caller's thread, so SendAsync must hold m_configMutex around this call.
    const NerivoConfig& config = m_context.Config;
    if (!isReliable && config.UnreliableSegmentMode == UnreliableSegmentMode::Disabled) {
        return Refused(
            fmt::format("Unreliable payload ({0} bytes) exceeds the MTU-based limit ({1} bytes). Set "
                        "UnreliableSegmentMode or reduce payload size.",
                        length, m_maximumUnsegmentedPayload));
    }
    // Say the limit is 1,200 bytes and the mode is SegmentReliable: an unreliable payload of 1,200
    // bytes stays unreliable, while one of 1,201 becomes reliable and then needs a place in the
    // window.
    isReliable = isReliable || config.UnreliableSegmentMode == UnreliableSegmentMode::SegmentReliable;
    if (Status limits = PacketSegmenter::CheckLimits(config.MaximumTransmissionUnit, config.MaximumSegments); !limits)
        return limits;
    return PacketSplitter::CheckFit(length, isReliable, config.MaximumTransmissionUnit, config.MaximumSegments);
}

void NerivoManager::Submit(Command command, ByteView bytes) {
    // A handler's reply needs no queue. Its disconnect does, or the connection would close under the code that called
    // it.
    if (m_loop->IsCurrentThread() && command.kind != Command::Kind::Disconnect) return Run(command, bytes);
    // Pushed before the wake, or the loop could look, find nothing and go back to sleep.
    m_commands.Push(std::move(command), bytes);
    m_loop->Wake();
}

void NerivoManager::RunCommands(size_t limit) {
    // A new batch is taken only when the last one is used up, which keeps commands in the order
    // they were queued.
    if (m_nextCommand == m_runningCommands.Count()) {
        m_commands.TakeInto(m_runningCommands);
        m_nextCommand = 0;
    }
    // The limit is held against what remains, not added first: with SIZE_MAX and m_nextCommand at
    // 10, the sum would wrap round to 9.
    const size_t end = m_nextCommand + std::min(limit, m_runningCommands.Count() - m_nextCommand);
    const bool isStopping = limit == SIZE_MAX;
    while (m_nextCommand < end) {
        // The loop wakes this again once the system has taken enough.
        if (!isStopping && m_loop->IsSendingBehind()) return;
        // A batch of 600 takes turns of 256, 256 and 88 commands if sending keeps up; the last
        // turn runs shares of 64 and 24.
        const size_t share = std::min(end, m_nextCommand + COMMANDS_BETWEEN_READS);
        m_runningCommands.ForRange(m_nextCommand, share,
                                   [this](const Command& command, ByteView bytes) { Run(command, bytes); });
        m_nextCommand = share;
        // While stopping, m_isStarted is false, so draining the queue does not read new datagrams.
        if (m_nextCommand < m_runningCommands.Count() && m_isStarted) {
            for (IngressEngine& ingress : m_ingressEngines) ingress.Socket().ReceiveWaiting();
        }
    }
    // Behind whatever has arrived meanwhile. A turn that only finishes the batch before leaves what was queued since
    // for the next turn, whose wakes this turn has spent: without one more, those would wait for whatever is sent next.
    if (m_nextCommand < m_runningCommands.Count() || !m_commands.IsEmpty()) m_loop->Wake();
}

void NerivoManager::Run(const Command& command, ByteView bytes) {
    // The guard is around each command, so that a handler that throws does not cost the rest of
    // the batch.
    m_context.Guard([&] {
        switch (command.kind) {
            case Command::Kind::SendReliable: Send(*command.connection, bytes, true); break;
            case Command::Kind::SendUnreliable: Send(*command.connection, bytes, false); break;
            case Command::Kind::SendRaw: m_context.Sender.SendRaw(command.target, bytes); break;
            case Command::Kind::Disconnect:
                if (!IsSuperseded(*command.connection)) m_context.Sender.SendDisconnect(*command.connection);
                m_context.CloseConnection(command.connection);
                break;
        }
    });
}

void NerivoManager::Send(NerivoConnection& connection, ByteView payload, bool isReliable) {
    if (IsSuperseded(connection)) {
        // SendAsync claimed this place. Kept, it would count against MaximumPending for a message
        // that is never sent.
        if (isReliable) connection.PendingReliableQueue.CancelReservation();
        return;
    }
    if (isReliable) {
        m_context.Sender.SendReliable(connection, payload);
    } else if (!m_context.Sender.SendUnreliable(connection, payload)) {
        return;
    }
    // Raised once for each message, as resends do not pass through here. An unreliable message
    // that the sender turns down raises nothing.
    m_context.RaisePacketSent(connection.RemoteEndPoint, payload, isReliable);
}

// The peer would take anything sent for such a connection as part of the one that has replaced it.
bool NerivoManager::IsSuperseded(const NerivoConnection& connection) const {
    // A closed connection with no successor is not superseded, so its commands still reach the
    // sender.
    return !connection.IsRegistered() && m_context.Connections.Find(connection.RemoteEndPoint);
}

} // namespace nerivo
