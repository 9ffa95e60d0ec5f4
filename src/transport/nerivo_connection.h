// Everything that a manager knows about one peer. It stays a valid object after it has closed.
//
// Any thread may read RemoteEndPoint, Signature, State and PendingReliableQueue.Count(). The rest belongs to the
// manager's thread.
#pragma once

#include <atomic>
#include <unordered_map>

#include "transport/io/end_point.h"
#include "transport/protocol/packet_header.h"
#include "transport/protocol/packet_reassembler.h"
#include "transport/protocol/packet_splitter.h"
#include "transport/protocol/reliable_window.h"
#include "transport/protocol/send_pacer.h"

namespace nerivo {

class TransmissionEngine;

enum class ConnectionState { Pending = 0, Connected = 1, Disconnecting = 2, Disconnected = 3 };

class NerivoConnection final : public IPoolResettable {
public:
    static constexpr int UnsetConnectionsIndex = -1;

    EndPoint RemoteEndPoint;
    uint64_t Signature = 0;
    int ConnectionsIndex = UnsetConnectionsIndex;
    std::atomic<ConnectionState> State = ConnectionState::Disconnected;
    bool WasDialled = false;          // This side sent the first handshake.
    bool IsAnswerOutstanding = false; // Connected by the peer's traffic, before its answer.
    std::array<uint8_t, PacketHeader::HandshakeNonceSize> HandshakeNonce{}; // Sent again until the peer answers.
    Ticks LastHandshakeSentTicks = 0;
    uint64_t AcceptedHandshakeKey = 0; // Of the peer's handshake that made the connection, so that a copy is ignored.
    nerivo::TransmissionEngine* TransmissionEngine = nullptr; // Set by the handshake.

    Ticks LastReceivedTicks = 0;
    Ticks LastSentTicks = 0;
    Ticks LastKeepAliveSentTicks = 0; // 0 before the first.
    int UnansweredKeepAlives = 0;

    ReliableWindow PendingReliableQueue;
    OutgoingMessage UnreliableRemainder; // A segmented message that the pace cut short.
    SendPacer::Account Pace;
    Ticks PaceWakeTicks = 0; // When the sender comes back for what the pace held, 0 while it holds nothing.
    int HeldAcksKept = -1;   // What a batch that the pace cut short was to leave queued, -1 for none.
    Pooled<PacketSplitter> Splitter;

    uint16_t NextExpectedSequence = 0;
    std::unordered_map<uint16_t, ByteArray> ReorderBuffer;
    BoostedQueue<uint16_t> PendingAcks;
    int QueuedSegmentedAcks = 0; // Of those, the ones for segmented messages, or more while some are held back.
    Pooled<PacketReassembler> Reassembler;

    void Initialize(const EndPoint& remoteEndPoint, uint64_t signature, int connectionsIndex, Ticks now);
    bool IsRegistered() const { return ConnectionsIndex != UnsetConnectionsIndex; }

    // Whether the reliable message is delivered already, or waits in the reorder buffer.
    bool HasReceived(uint16_t sequence) const;

    // Acknowledgements that are due before the handshake has completed are dropped.
    void SendPendingAcks();

    // Count towards the current second, and tell whether that keeps within the limit.
    bool AllowReceivePacket(uint32_t packetLimit) { return ++m_receivedByPacketCount <= packetLimit; }
    bool AllowReceiveBytes(size_t length, uint32_t byteLimit) {
        return (m_receivedByBytesCount += length) <= byteLimit;
    }

    // Starts a new second, if the current one is over.
    void ResetInboundRateCounters(Ticks now);

    // Gives every buffer and helper back to its pool.
    void ReleaseResources();
    void ResetForReconnect();
    void OnReturn() override;

private:
    uint64_t m_receivedByPacketCount = 0;
    uint64_t m_receivedByBytesCount = 0;
    Ticks m_inboundRateCountersResetTick = 0;
};

using ConnectionPtr = std::shared_ptr<NerivoConnection>;

} // namespace nerivo
