#include "transport/adapter/peer_link.h"

#include "engine/base/log.h"

namespace pimlet {

PeerLink::PeerLink(nerivo::NerivoManager& manager, nerivo::ConnectionPtr connection)
    : m_manager(manager), m_connection(std::move(connection)) {}

void PeerLink::Send(Channel channel, ByteSpan data) {
    if (!IsOpen()) return;
    if (channel == Channel::Unreliable) return m_unreliable.Enqueue(nerivo::RentCopy(data));

    if (m_queuedBytes + data.size() > MAXIMUM_QUEUED_BYTES || m_reliable.Count() >= MAXIMUM_QUEUED_MESSAGES) {
        Log::Warning("[Network] Disconnecting {}: {} reliable messages are waiting for it.",
                     m_connection->RemoteEndPoint.ToString(), m_reliable.Count());
        return CloseNow();
    }
    m_reliable.Enqueue(nerivo::RentCopy(data));
    m_queuedBytes += data.size();
}

void PeerLink::Flush() {
    HandOverReliable();
    while (const nerivo::ByteArray message = m_unreliable.Dequeue()) Submit(*message, false);

    if (m_phase != Phase::Closing) return;
    const bool isDelivered = m_reliable.Count() == 0 && m_connection->PendingReliableQueue.Count() == 0;
    if (isDelivered || m_manager.Now() >= m_closeDeadline) CloseNow();
}

void PeerLink::BeginClose() {
    if (!IsOpen()) return;
    m_phase = Phase::Closing;
    m_closeDeadline = m_manager.Now() + LINGER;
    Flush();
}

void PeerLink::CloseNow() {
    if (m_phase == Phase::Closed) return;
    m_phase = Phase::Closed;
    HandOverReliable();
    m_reliable.Clear();
    m_unreliable.Clear();
    m_queuedBytes = 0;
    (void)m_manager.DisconnectAsync(m_connection); // It fails only once the manager has stopped, which closes us too.
}

void PeerLink::HandOverReliable() {
    while (m_reliable.Count() > 0 && Submit(*m_reliable.Peek(), true) != nerivo::StatusCode::Backpressure) {
        m_queuedBytes -= m_reliable.Dequeue()->size();
    }
}

nerivo::StatusCode PeerLink::Submit(ByteSpan data, bool isReliable) {
    const nerivo::Status status = m_manager.SendAsync(m_connection, data, isReliable);
    if (!status && status.Code != nerivo::StatusCode::Backpressure) {
        Log::Error("[Network] A message to {} was refused: {}", m_connection->RemoteEndPoint.ToString(),
                   status.Message);
    }
    return status.Code;
}

} // namespace pimlet
