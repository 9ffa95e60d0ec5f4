#include "transport/protocol/connection_maintenance.h"

#include "transport/protocol/protocol_context.h"

namespace nerivo {
namespace {

constexpr size_t VISIT_PERIOD_MILLISECONDS = 50;
constexpr int MAXIMUM_BACK_OFF_DOUBLINGS = 3;
// A reliable message is resent after 250 ms, then 500 ms, then 1 s, and then every 2 s, with the default settings.
constexpr uint32_t MAXIMUM_RESEND_DOUBLINGS = 3;

} // namespace

ConnectionMaintenance::ConnectionMaintenance(ProtocolContext& context)
    : m_context(context),
      m_connectionKeepAliveTicks(Milliseconds(context.Config.Connection.KeepAliveIntervalMilliseconds)),
      m_connectionTimeoutTicks(Milliseconds(context.Config.Connection.TimeoutMilliseconds)),
      m_reliableResendTicks(Milliseconds(context.Config.Reliable.ResendMilliseconds)),
      m_segmentAssemblyTimeoutTicks(Milliseconds(context.Config.SegmentAssemblyTimeoutMilliseconds)),
      m_maximumReliableRetries(context.Config.Reliable.MaximumRetries),
      m_isAckBatchingEnabled(context.Config.Reliable.AckBatchingEnabled) {}

void ConnectionMaintenance::Start() {
    m_maintenanceLoop.emplace(m_context, VISIT_PERIOD_MILLISECONDS,
                              std::bind_front(&ConnectionMaintenance::Visit, this));
    if (!m_isAckBatchingEnabled) return;
    const uint32_t period = std::clamp(m_context.Config.Reliable.AckBatchIntervalMilliseconds,
                                       ReliableConfig::MinimumAckBatchIntervalMilliseconds,
                                       ReliableConfig::MaximumAckBatchIntervalMilliseconds);
    m_pendingAckLoop.emplace(m_context, period,
                             [](Ticks, const ConnectionPtr& connection) { connection->SendPendingAcks(); });
}

void ConnectionMaintenance::Stop() {
    m_maintenanceLoop.reset();
    m_pendingAckLoop.reset();
}

void ConnectionMaintenance::Visit(Ticks now, const ConnectionPtr& connection) {
    if (!PerformKeepAlive(now, connection)) return;
    if (connection->State == ConnectionState::Pending) ResendHandshake(now, *connection);
    if (connection->State == ConnectionState::Connected) RetransmitReliable(now, *connection);
    TimeoutAssembledSegments(now, *connection);

    // Whatever the pace held back gets its next chance here.
    if (!m_isAckBatchingEnabled) m_context.Sender.SendPendingAcks(*connection);
    m_context.Sender.Flush(*connection);
}

// Returns whether the connection is still alive.
bool ConnectionMaintenance::PerformKeepAlive(Ticks now, const ConnectionPtr& connection) {
    if (connection->State == ConnectionState::Disconnected) return false;
    const Ticks silence = now - connection->LastReceivedTicks;
    if (silence > m_connectionTimeoutTicks) {
        m_context.CloseConnection(connection);
        // Unless a handler has dialled again, in which case the kick would fall on the new connection.
        if (!m_context.Connections.Find(connection->RemoteEndPoint)) {
            m_context.HandleViolation(connection->RemoteEndPoint, connection->Signature, ViolationReason::Timeout, 0,
                                      {}, ViolationAction::Kick);
        }
        return false;
    }
    if (silence >= m_connectionKeepAliveTicks) {
        ProbeSilentPeer(now, *connection);
        return true;
    }
    connection->UnansweredKeepAlives = 0;
    // Keep-alives are never answered, so a side that only listens has to speak up by itself.
    if (now - connection->LastSentTicks >= m_connectionKeepAliveTicks) SendKeepAlive(now, *connection);
    return true;
}

void ConnectionMaintenance::ProbeSilentPeer(Ticks now, NerivoConnection& connection) {
    const Ticks lastSent = connection.LastKeepAliveSentTicks;
    const Ticks backOff = m_connectionKeepAliveTicks
                          << std::min(connection.UnansweredKeepAlives, MAXIMUM_BACK_OFF_DOUBLINGS);
    if (lastSent > 0 && now - lastSent < backOff) return;
    const bool wasUnanswered = lastSent > 0 && connection.LastReceivedTicks < lastSent;
    connection.UnansweredKeepAlives = wasUnanswered ? connection.UnansweredKeepAlives + 1 : 0;
    SendKeepAlive(now, connection);
}

void ConnectionMaintenance::SendKeepAlive(Ticks now, NerivoConnection& connection) {
    connection.LastKeepAliveSentTicks = now;
    m_context.Sender.SendKeepAlive(connection);
}

// One lost datagram must not cost a join, so the handshake goes out again until the peer is heard from. The bytes stay
// the same: the peer takes a copy of the handshake that it has accepted as nothing. Punching sends its own.
void ConnectionMaintenance::ResendHandshake(Ticks now, NerivoConnection& connection) {
    if (!connection.WasDialled || m_context.Config.NatTraversal.Mode != NatTraversalMode::Disabled) return;
    if (now - connection.LastHandshakeSentTicks < m_reliableResendTicks) return;
    connection.LastHandshakeSentTicks = now;
    m_context.Sender.SendHandshake(connection.RemoteEndPoint, connection.HandshakeNonce);
}

// Marks overdue messages as waiting again. Their clocks stand still while they wait, so the pace never uses up retries.
void ConnectionMaintenance::RetransmitReliable(Ticks now, NerivoConnection& connection) {
    ReliableWindow& window = connection.PendingReliableQueue;
    for (int place = 0; place < window.Length(); ++place) {
        PendingReliable* pending = window.At(place);
        if (!pending || pending->Message.IsWaiting()) continue;
        if (now - pending->SentTicks < m_reliableResendTicks << std::min(pending->Retries, MAXIMUM_RESEND_DOUBLINGS))
            continue;
        // A line that is down for a while is no reason to give up while the connection itself would wait.
        if (pending->Retries >= m_maximumReliableRetries && now - pending->FirstSentTicks >= m_connectionTimeoutTicks) {
            window.ReleasePendingReliable(place);
            m_context.Telemetry.OnLost();
            return m_context.HandleViolation(connection.RemoteEndPoint, connection.Signature,
                                             ViolationReason::ReliableExhausted, 0, ViolationReliableExhausted,
                                             ViolationAction::Kick);
        }
        ++pending->Retries;
        pending->Message.NextSegment = 0;
        m_context.Telemetry.OnReliableResend();
    }
}

void ConnectionMaintenance::TimeoutAssembledSegments(Ticks now, NerivoConnection& connection) const {
    if (m_segmentAssemblyTimeoutTicks != 0 && connection.Reassembler) {
        connection.Reassembler->RemoveExpiredSegments(now, m_segmentAssemblyTimeoutTicks);
    }
}

} // namespace nerivo
