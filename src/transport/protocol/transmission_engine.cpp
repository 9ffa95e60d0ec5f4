#include "transport/protocol/transmission_engine.h"

#include "transport/connection_manager.h"
#include "transport/nerivo_connection.h"
#include "transport/protocol/latency_simulator.h"
#include "transport/security/crypto.h"

namespace nerivo {
namespace {

PacketSplitter& GetOrRentSplitter(NerivoConnection& connection, const NerivoConfig& config) {
    if (!connection.Splitter) {
        Pooled<PacketSplitter> splitter = ResettableObjectPool<PacketSplitter>::Rent();
        splitter->Initialize(config.MaximumTransmissionUnit, config.MaximumSegments);
        connection.Splitter = std::move(splitter);
    }
    return *connection.Splitter;
}

} // namespace

TransmissionEngine::TransmissionEngine(const NerivoConfig& config, IEventLoop& loop, Telemetry& telemetry,
                                       const ConnectionManager& connections)
    : m_config(config),
      m_loop(loop),
      m_telemetry(telemetry),
      m_connections(connections),
      m_pacer(config.Security.MaximumPacketsPerSecond),
      m_maximumUnsegmentedPayload(MaximumUnsegmentedPayload(config.MaximumTransmissionUnit)) {}

TransmissionEngine::~TransmissionEngine() = default;

void TransmissionEngine::Open(IDatagramSocket& ipv4Socket, IDatagramSocket* ipv6Socket) {
    m_ipv4Socket = &ipv4Socket;
    m_ipv6Socket = ipv6Socket;
    // One that another thread sends may yet be refused, so a socket that tells of what the system took has it counted
    // then. Both come from one loop.
    const auto countSent = [&telemetry = m_telemetry](size_t bytes) { telemetry.OnSent(bytes); };
    m_isSentCountedBySocket = ipv4Socket.SetSentHandler(countSent);
    if (ipv6Socket) ipv6Socket->SetSentHandler(countSent);
    m_paceTimer = m_loop.MakeTimer([this] { SendWhatWasHeld(); });
    if (!m_config.LatencySimulator.IsEnabled) return;
    m_latencySimulator = std::make_unique<LatencySimulator>(m_config.LatencySimulator, m_loop, m_telemetry,
                                                            std::bind_front(&TransmissionEngine::SendDirect, this));
}

void TransmissionEngine::Close() {
    m_paceTimer.reset();
    m_paceTimerAt = 0;
    m_held = {};
    m_latencySimulator.reset();
    m_ipv4Socket = m_ipv6Socket = nullptr;
}

std::error_code TransmissionEngine::SendRaw(const EndPoint& target, ByteView datagram) {
    if (!m_latencySimulator) return SendDirect(target, datagram);
    m_latencySimulator->Process(target, datagram);
    return {};
}

std::error_code TransmissionEngine::SendHandshake(const EndPoint& target) {
    std::array<uint8_t, PacketHeader::HandshakeNonceSize> nonce;
    FillSecureRandom(nonce);
    return SendHandshake(target, nonce);
}

std::error_code TransmissionEngine::SendHandshake(const EndPoint& target, ByteView nonce) {
    return SendRaw(target, Build({PacketType::Handshake}, nonce));
}

std::error_code TransmissionEngine::SendNatProbe(const EndPoint& target) {
    return SendRaw(target, Build({PacketType::NatProbe}));
}

void TransmissionEngine::SendNatChallenge(const EndPoint& target, ByteView token) {
    SendRaw(target, Build({PacketType::NatChallenge}, token));
}

void TransmissionEngine::SendDisconnect(const NerivoConnection& connection) {
    SendRaw(connection.RemoteEndPoint, Build({PacketType::Disconnect}));
}

void TransmissionEngine::SendKeepAlive(NerivoConnection& connection) {
    const Ticks now = m_loop.Now();
    if (HasSpareAllowance(connection, now)) SendPaced(connection, Build({PacketType::KeepAlive}), now);
}

void TransmissionEngine::SendPendingAcks(NerivoConnection& connection, int kept) {
    const Ticks now = m_loop.Now();
    while (connection.PendingAcks.Count() > kept && m_pacer.Allowance(connection.Pace, now) > 0) {
        SendPaced(connection, Build({PacketType::Ack, connection.PendingAcks.Dequeue()}), now);
    }
    if (connection.PendingAcks.Count() == 0) connection.QueuedSegmentedAcks = 0;
    if (connection.PendingAcks.Count() <= kept) {
        if (connection.HeldAcksKept >= kept) connection.HeldAcksKept = -1;
        return;
    }
    connection.HeldAcksKept = connection.HeldAcksKept < 0 ? kept : std::min(connection.HeldAcksKept, kept);
    Hold(connection, now, 1);
}

bool TransmissionEngine::SendUnreliable(NerivoConnection& connection, ByteView payload) {
    Flush(connection);
    const Ticks now = m_loop.Now();
    if (connection.UnreliableRemainder.IsWaiting() || !HasSpareAllowance(connection, now)) return false;
    if (payload.size() <= m_maximumUnsegmentedPayload) {
        SendPaced(connection, Build({PacketType::None}, payload), now);
    } else {
        connection.UnreliableRemainder = BuildMessage(connection, payload, false);
        Flush(connection);
    }
    return true;
}

void TransmissionEngine::SendReliable(NerivoConnection& connection, ByteView payload) {
    try {
        connection.PendingReliableQueue.Add(BuildMessage(connection, payload, true));
    } catch (...) {
        connection.PendingReliableQueue.CancelReservation();
        throw;
    }
    Flush(connection);
}

void TransmissionEngine::Flush(NerivoConnection& connection) {
    const Ticks now = m_loop.Now();
    if (!SendRest(connection, connection.UnreliableRemainder, now))
        return Hold(connection, now, connection.PendingAcks.Count() + 1);
    connection.UnreliableRemainder = {};

    for (int place = 0, length = SendableLength(connection); place < length; ++place) {
        PendingReliable* pending = connection.PendingReliableQueue.At(place);
        if (!pending || !pending->Message.IsWaiting()) continue;
        if (!SendRest(connection, pending->Message, now))
            return Hold(connection, now, connection.PendingAcks.Count() + 1);
        pending->SentTicks = now;
        if (pending->FirstSentTicks == 0) pending->FirstSentTicks = now;
        m_pacer.AddSurcharge(connection.Pace);
    }
}

// One timer serves every connection: it is set for the one whose credit comes back first.
void TransmissionEngine::Hold(NerivoConnection& connection, Ticks now, int datagrams) {
    // With all its credit back and still held, it waits for its acknowledgements to go, not for credit: a timer set
    // now would fire at once, again and again, until they went.
    if (!m_paceTimer || connection.Pace.PaidUntil <= now) return;
    const Ticks readyAt = m_pacer.NextCredit(connection.Pace, now + 1, datagrams);
    if (connection.PaceWakeTicks != 0 && connection.PaceWakeTicks <= readyAt) return;
    connection.PaceWakeTicks = readyAt;
    m_held.push({readyAt, connection.RemoteEndPoint});
    if (m_paceTimerAt == 0 || readyAt < m_paceTimerAt) {
        m_paceTimerAt = readyAt;
        m_paceTimer->FireAt(readyAt);
    }
}

void TransmissionEngine::SendWhatWasHeld() {
    m_paceTimerAt = 0;
    const Ticks now = m_loop.Now();
    while (!m_held.empty() && m_held.top().readyAt <= now) {
        const Held held = m_held.top();
        m_held.pop();
        const ConnectionPtr connection = m_connections.Find(held.endPoint);
        // One that was held again for a later time waits for that entry.
        if (!connection || connection->PaceWakeTicks != held.readyAt) continue;
        connection->PaceWakeTicks = 0;
        if (connection->HeldAcksKept >= 0) SendPendingAcks(*connection, std::exchange(connection->HeldAcksKept, -1));
        if (connection->State == ConnectionState::Connected) Flush(*connection);
    }
    if (m_held.empty() || m_paceTimerAt != 0) return;
    m_paceTimerAt = m_held.top().readyAt;
    m_paceTimer->FireAt(m_paceTimerAt);
}

std::error_code TransmissionEngine::SendDirect(const EndPoint& target, ByteView datagram) {
    IDatagramSocket* socket = target.Address.IsV6() && m_ipv6Socket ? m_ipv6Socket : m_ipv4Socket;
    if (!socket) return std::make_error_code(std::errc::bad_file_descriptor);
    const std::error_code error = socket->SendTo(target, datagram);
    if (!error && !m_isSentCountedBySocket) m_telemetry.OnSent(datagram.size());
    return error;
}

ByteView TransmissionEngine::Build(const PacketHeader& header, ByteView body) {
    m_scratch.clear();
    header.BuildPacket(m_scratch, body);
    return m_scratch;
}

OutgoingMessage TransmissionEngine::BuildMessage(NerivoConnection& connection, ByteView payload, bool isReliable) {
    const uint16_t sequence = connection.PendingReliableQueue.NextOutgoingSequence();
    if (payload.size() > m_maximumUnsegmentedPayload) {
        return GetOrRentSplitter(connection, m_config).Split(payload, isReliable, sequence);
    }
    OutgoingMessage message = OutgoingMessage::WithRoomFor(payload.size() + PacketHeader::MaxHeaderSize);
    message.Append({PacketType::Reliable, sequence}, payload);
    return message;
}

bool TransmissionEngine::HasSpareAllowance(const NerivoConnection& connection, Ticks now) const {
    return m_pacer.Allowance(connection.Pace, now) > static_cast<size_t>(connection.PendingAcks.Count());
}

void TransmissionEngine::SendPaced(NerivoConnection& connection, ByteView datagram, Ticks now) {
    m_pacer.Spend(connection.Pace, now);
    connection.LastSentTicks = now;
    SendRaw(connection.RemoteEndPoint, datagram);
}

bool TransmissionEngine::SendRest(NerivoConnection& connection, OutgoingMessage& message, Ticks now) {
    while (message.IsWaiting() && HasSpareAllowance(connection, now)) {
        SendPaced(connection, (*message.Segments)[message.NextSegment++], now);
    }
    return !message.IsWaiting();
}

int TransmissionEngine::InFlightLimit() const {
    const uint32_t reorderLimit = m_config.Security.MaximumOutOfOrderReliablePackets;
    return static_cast<int>(reorderLimit == 0 ? MaximumLeadOverOldest : std::min(reorderLimit, MaximumLeadOverOldest)) +
           1;
}

int TransmissionEngine::SegmentedInFlightLimit() const {
    return static_cast<int>((m_config.MaximumConcurrentSegmentAssembliesPerConnection + 1) / 2);
}

// How many places of the window may be on the wire, so that no pattern of losses can overflow the peer's reorder buffer
// or its table of half-assembled messages. Half of that table is left for unreliable ones.
int TransmissionEngine::SendableLength(const NerivoConnection& connection) const {
    const ReliableWindow& window = connection.PendingReliableQueue;
    const int length = std::min(window.Length(), InFlightLimit());

    int assemblies = SegmentedInFlightLimit();
    if (!connection.Splitter || assemblies == 0) return length;
    for (int place = 0; place < length; ++place) {
        const PendingReliable* pending = window.At(place);
        if (pending && pending->Message.IsSegmented() && assemblies-- == 0) return place;
    }
    return length;
}

} // namespace nerivo
