/*
 * Carries messages from the main thread to the library for one connection. Send only queues; Flush
 * passes the queues to SendAsync, reliable messages first, and keeps a reliable one that meets
 * backpressure for the next call. BeginClose moves the link from Open to Closing, and a Flush or
 * CloseNow takes it to Closed. Outside Open, Send drops what it is given.
 */
#include "transport/adapter/peer_link.h"

#include "engine/base/log.h"

namespace pimlet {

PeerLink::PeerLink(nerivo::NerivoManager& manager, nerivo::ConnectionPtr connection)
    : m_manager(manager), m_connection(std::move(connection)) {}

void PeerLink::Send(Channel channel, ByteSpan data) {
    if (!IsOpen()) return;
    if (channel == Channel::Unreliable) return m_unreliable.Push(data);

    // With 4194000 bytes waiting, a message of 304 is still queued and one of 305 closes the link.
    // Unreliable messages have left above and count towards neither limit.
    if (m_queuedBytes + data.size() > MAXIMUM_QUEUED_BYTES || m_reliable.Count() >= MAXIMUM_QUEUED_MESSAGES) {
        Log::Warning("[Network] Disconnecting {}: {} reliable messages are waiting for it.",
                     m_connection->RemoteEndPoint.ToString(), m_reliable.Count());
        return CloseNow();
    }
    m_reliable.Push(data);
    m_queuedBytes += data.size();
}

void PeerLink::Flush() {
    HandOverReliable();
    // The result is ignored: an unreliable message that meets backpressure is dropped, not kept.
    for (; m_unreliable.Count() > 0; m_unreliable.Pop()) Submit(m_unreliable.Front(), false);

    if (m_phase != Phase::Closing) return;
    const bool isDelivered = m_reliable.Count() == 0 && m_connection->PendingReliableQueue.Count() == 0;
    if (isDelivered || m_manager.Now() >= m_closeDeadline) CloseNow();
}

void PeerLink::BeginClose() {
    if (!IsOpen()) return;
    // Set before Flush, which ends a close only in this phase. With nothing pending the link is
    // closed before this returns. A second call stops at the check above, so it cannot extend the
    // deadline.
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
    // Only backpressure stops the loop. A message refused for another reason is logged in Submit
    // and popped like a sent one, or it would hold up those behind it.
    while (m_reliable.Count() > 0 && Submit(m_reliable.Front(), true) != nerivo::StatusCode::Backpressure) {
        m_queuedBytes -= m_reliable.Front().size();
        m_reliable.Pop();
    }
    m_reliable.Compact();
}

ByteSpan PeerLink::MessageQueue::Front() const {
    const Entry& entry = m_entries[m_first];
    return ByteSpan(m_bytes).subspan(entry.offset, entry.size);
}

void PeerLink::MessageQueue::Push(ByteSpan message) {
    // The buffer's size before the insert is the message's offset: after 10 bytes, a message of 4
    // is entered as {10, 4}.
    m_entries.push_back({m_bytes.size(), message.size()});
    m_bytes.insert(m_bytes.end(), message.begin(), message.end());
}

void PeerLink::MessageQueue::Pop() {
    if (++m_first == m_entries.size()) Clear();
}

// What waits for room in the library's window moves to the front once at least as many messages are spent.
void PeerLink::MessageQueue::Compact() {
    if (m_first == 0 || m_first * 2 < m_entries.size()) return;
    const size_t spent = m_entries[m_first].offset;
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(spent));
    m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(m_first));
    // With offsets 0, 10 and 14 and two messages spent, 14 bytes are erased and the remaining
    // offset becomes 0.
    for (Entry& entry : m_entries) entry.offset -= spent;
    m_first = 0;
}

void PeerLink::MessageQueue::Clear() {
    if (m_bytes.capacity() + m_entries.capacity() * sizeof(Entry) > KEPT_BYTES) {
        m_bytes = {};
        m_entries = {};
    }
    m_bytes.clear();
    m_entries.clear();
    m_first = 0;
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
