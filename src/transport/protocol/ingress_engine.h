// The receiving half of the protocol, one for each socket: filters every datagram, then acts on its type.
#pragma once

#include "transport/io/event_loop.h"
#include "transport/nerivo_events.h"
#include "transport/protocol/nat_responder.h"
#include "transport/protocol/packet_header.h"

namespace nerivo {

class IngressEngine {
public:
    static constexpr std::string_view ViolationSegmentAssemblyOversized =
        "Declared segment assembly size exceeds MaximumReassembledPacketSize.";
    static constexpr std::string_view ViolationSegmentMismatch =
        "Segment resent with mismatched segment count or reliability flag.";
    static constexpr std::string_view ViolationReorderBufferExceeded = "Reorder buffer capacity exceeded.";

    // Receives until it is destroyed, which closes the socket.
    IngressEngine(ProtocolContext& context, std::unique_ptr<IDatagramSocket> socket);

    IDatagramSocket& Socket() const { return *m_socket; }

private:
    struct Arrival {
        const EndPoint& source;
        ByteView datagram;
        ConnectionPtr connection; // Null for a stranger.
        Ticks now;
    };

    void OnReceived(std::error_code error, const EndPoint& source, ByteView datagram);
    bool PassesFilter(const Arrival& arrival);
    void ProcessPacket(const Arrival& arrival);
    void ProcessUnknownPacket(const Arrival& arrival);
    void ProcessFromPeer(const Arrival& arrival, const PacketHeader& header, ByteView body);
    void Refuse(const Arrival& arrival, ViolationReason reason, std::string_view details);

    void ProcessHandshake(const Arrival& arrival, ByteView payload);
    bool IsCopyOfAcceptedHandshake(const Arrival& arrival, uint64_t handshakeKey) const;
    bool TakeTrafficAsAnswer(const ConnectionPtr& connection);
    bool AdmitHandshake(const Arrival& arrival, uint64_t signature, uint64_t handshakeKey, ByteView payload);
    bool IsReplay(uint64_t replayKey, Ticks now);

    void ProcessSegment(const Arrival& arrival, const PacketHeader& header, ByteView chunk);
    void DeliverOrdered(const ConnectionPtr& connection, uint16_t sequence, ByteView payload, bool isSegmented);
    void EnqueueOrSendAck(NerivoConnection& connection, uint16_t sequence, bool isSegmented);
    void Deliver(const ConnectionPtr& connection, ByteView payload, bool isReliable);

    ProtocolContext& m_context;
    const bool m_copyReceivedPayloads;
    const bool m_isAckBatchingEnabled;
    NatResponder m_nat;
    RecentKeys<uint64_t> m_seenHandshakes;
    std::unique_ptr<IDatagramSocket> m_socket;
};

} // namespace nerivo
