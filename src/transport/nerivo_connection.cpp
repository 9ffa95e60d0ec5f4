/*
 * Starts, resets and recycles the state kept for one peer, with three nested levels of reset.
 * ReleaseResources empties buffers and queues, ResetForReconnect also restarts the numbering but
 * keeps the peer's address and signature, and OnReturn clears those too, ready for another
 * Initialize.
 */
#include "transport/nerivo_connection.h"

#include "transport/protocol/transmission_engine.h"

namespace nerivo {

void NerivoConnection::Initialize(const EndPoint& remoteEndPoint, uint64_t signature, int connectionsIndex, Ticks now) {
    RemoteEndPoint = remoteEndPoint;
    Signature = signature;
    ConnectionsIndex = connectionsIndex;
    State = ConnectionState::Pending;
    LastReceivedTicks = LastSentTicks = now;
}

// With 2 expected next, 65535 differs by -3 and counts as received; 5 differs by 3 and counts only
// if it waits in the buffer.
bool NerivoConnection::HasReceived(uint16_t sequence) const {
    // The signed difference tells old from early across the wrap.
    return static_cast<int16_t>(sequence - NextExpectedSequence) < 0 || ReorderBuffer.contains(sequence);
}

void NerivoConnection::SendPendingAcks() {
    if (TransmissionEngine) {
        TransmissionEngine->SendPendingAcks(*this);
    } else {
        PendingAcks.Clear();
        QueuedSegmentedAcks = 0;
    }
}

// The window is fixed, not sliding: it restarts at the first call made a full second or more after
// the last restart.
void NerivoConnection::ResetInboundRateCounters(Ticks now) {
    if (now - m_inboundRateCountersResetTick < TicksPerSecond) return;
    m_receivedByPacketCount = m_receivedByBytesCount = 0;
    m_inboundRateCountersResetTick = now;
}

void NerivoConnection::ReleaseResources() {
    Splitter.reset();
    Reassembler.reset();
    PendingReliableQueue.DrainPendingReliableQueue();
    UnreliableRemainder = {};
    PendingAcks.Clear();
    QueuedSegmentedAcks = 0;
    ReorderBuffer.clear();
}

void NerivoConnection::ResetForReconnect() {
    ReleaseResources();
    PendingReliableQueue.Restart();
    // ReorderBuffer must be empty by now: an old 3 left in it would make HasReceived(3) true for a
    // new message.
    NextExpectedSequence = 0;
    UnansweredKeepAlives = 0;
    LastKeepAliveSentTicks = 0;
    IsAnswerOutstanding = false;
    State = ConnectionState::Disconnected;
}

void NerivoConnection::OnReturn() {
    ResetForReconnect();
    while (PendingReliableQueue.Count() > 0) PendingReliableQueue.CancelReservation(); // Sends that a stop cut off.
    RemoteEndPoint = {};
    Signature = 0;
    ConnectionsIndex = UnsetConnectionsIndex;
    WasDialled = false;
    HandshakeNonce = {};
    LastHandshakeSentTicks = 0;
    AcceptedHandshakeKey = 0;
    TransmissionEngine = nullptr;
    LastReceivedTicks = LastSentTicks = m_inboundRateCountersResetTick = 0;
    Pace = {};
    PaceWakeTicks = 0;
    // Not 0, which would be a real count of acknowledgements to keep.
    HeldAcksKept = -1;
    m_receivedByPacketCount = m_receivedByBytesCount = 0;
}

} // namespace nerivo
