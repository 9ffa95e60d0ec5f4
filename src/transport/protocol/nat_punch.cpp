#include "transport/protocol/nat_punch.h"

#include "transport/protocol/protocol_context.h"

namespace nerivo {

NatPunch::NatPunch(ProtocolContext& context, ConnectionPtr connection)
    : m_context(context), m_connection(std::move(connection)), m_timer(context.Loop.MakeTimer([this] { OnTimer(); })) {
    m_timer->FireAt(context.Loop.Now() + Milliseconds(context.Config.NatTraversal.FullCone.DirectAttemptMilliseconds));
}

void NatPunch::OnTimer() {
    bool tryAgain = false;
    m_context.Guard([&] { tryAgain = Attempt(); });
    m_isFinished = !tryAgain;
    if (tryAgain)
        m_timer->FireAt(m_context.Loop.Now() + Milliseconds(m_context.Config.NatTraversal.IntervalMilliseconds));
}

// Returns whether another attempt should follow.
bool NatPunch::Attempt() {
    // A connection that was dialled again has been replaced, and a handshake on its behalf would reset its successor.
    if (m_connection->State != ConnectionState::Pending || !m_connection->IsRegistered()) return false;

    const uint32_t maximumAttempts = m_context.Config.NatTraversal.MaximumAttempts;
    if (m_attempts < maximumAttempts && SendProbesAndHandshake()) return false;
    if (++m_attempts < maximumAttempts) return true;
    m_context.RaiseConnectionFailed(m_connection->RemoteEndPoint, ConnectionRejectedReason::NatTraversalFailed);
    return false;
}

std::error_code NatPunch::SendProbesAndHandshake() {
    for (uint32_t probe = 0; probe < m_context.Config.NatTraversal.ProbeCount; ++probe) {
        if (const std::error_code error = m_context.Sender.SendNatProbe(m_connection->RemoteEndPoint)) return error;
    }
    return m_context.Sender.SendHandshake(m_connection->RemoteEndPoint);
}

} // namespace nerivo
