#include "transport/protocol/ingress_engine.h"

#include "transport/protocol/protocol_context.h"

namespace nerivo {
namespace {

// Far more than an honest peer can be owed. A peer that resends faster than we may answer is not queued for without
// end.
constexpr int MAXIMUM_PENDING_ACKS = 1024;

// Anyone can put a connected peer's address on a datagram, so a bad one from there is dropped and the peer kept. A
// flood is still the peer's own doing, or looks so.
ViolationAction ActionFor(FilterResult result, const ConnectionPtr& connection) {
    return connection && result != FilterResult::RateLimited ? ViolationAction::Drop
                                                             : ViolationAction::KickAndBlacklist;
}

ViolationReason ReasonFor(FilterResult result) {
    if (result == FilterResult::Oversized) return ViolationReason::Oversized;
    return result == FilterResult::RateLimited ? ViolationReason::RateLimitExceeded : ViolationReason::Malformed;
}

PacketReassembler& GetOrRentReassembler(NerivoConnection& connection, const NerivoConfig& config) {
    if (!connection.Reassembler) {
        Pooled<PacketReassembler> reassembler = ResettableObjectPool<PacketReassembler>::Rent();
        reassembler->Initialize(config.MaximumTransmissionUnit, config.MaximumSegments,
                                config.MaximumConcurrentSegmentAssembliesPerConnection);
        connection.Reassembler = std::move(reassembler);
    }
    return *connection.Reassembler;
}

} // namespace

IngressEngine::IngressEngine(ProtocolContext& context, std::unique_ptr<IDatagramSocket> socket)
    : m_context(context),
      m_copyReceivedPayloads(context.Config.CopyReceivedPayloads),
      m_isAckBatchingEnabled(context.Config.Reliable.AckBatchingEnabled &&
                             context.Config.Reliable.AckBatchIntervalMilliseconds != 0),
      m_nat(context),
      m_socket(std::move(socket)) {
    m_socket->StartReceiving([this](std::error_code error, const EndPoint& source, ByteView datagram) {
        m_context.Guard([&] { OnReceived(error, source, datagram); });
    });
}

void IngressEngine::OnReceived(std::error_code error, const EndPoint& source, ByteView datagram) {
    if (error == std::errc::message_size) {
        m_context.HandleViolation({}, UnsetSignature, ViolationReason::Oversized, 0, "MessageSize",
                                  ViolationAction::KickAndBlacklist);
    }
    if (error) return;

    const Arrival arrival{source, datagram, m_context.Connections.Find(source), m_context.Loop.Now()};
    if (!PassesFilter(arrival)) return;
    m_context.Telemetry.OnReceived(datagram.size());
    ProcessPacket(arrival);
}

bool IngressEngine::PassesFilter(const Arrival& arrival) {
    const size_t length = arrival.datagram.size();
    uint64_t signature = UnsetSignature;
    FilterResult result;
    if (arrival.connection) {
        // Here and not on a timer: a late timer would stretch the second, and ban a peer that keeps to the limit.
        arrival.connection->ResetInboundRateCounters(arrival.now);
        signature = arrival.connection->Signature;
        result = m_context.Security.InspectEstablished(*arrival.connection, length);
    } else {
        result = m_context.Security.InspectNew(arrival.source, length, signature);
    }
    if (result == FilterResult::Allowed) return true;

    m_context.Telemetry.OnSecurityDroppedReceived();
    if (result == FilterResult::Blacklisted) {
        m_context.RaiseConnectionFailed(arrival.source, ConnectionRejectedReason::Blacklisted, ToString(result));
    } else {
        m_context.HandleViolation(arrival.source, signature, ReasonFor(result), length, ToString(result),
                                  ActionFor(result, arrival.connection));
    }
    return false;
}

void IngressEngine::ProcessPacket(const Arrival& arrival) {
    const std::optional<PacketHeader> header = PacketHeader::Read(arrival.datagram);
    if (!header) return Refuse(arrival, ViolationReason::Malformed, "Header parse failure");
    if (header->Type > PacketType::NatChallenge) return ProcessUnknownPacket(arrival);

    const ByteView body = arrival.datagram.subspan(PacketHeader::ComputeHeaderSize(header->Type));
    switch (header->Type) {
        case PacketType::Handshake: return ProcessHandshake(arrival, body);
        case PacketType::NatProbe: return m_nat.ProcessNatProbe(arrival.source, arrival.now);
        case PacketType::NatChallenge: return m_nat.ProcessNatChallengeExchange(arrival.source, body, arrival.now);
        default: break;
    }
    if (!arrival.connection) return m_context.Telemetry.OnSecurityDroppedReceived();
    if (header->Type != PacketType::Disconnect && !TakeTrafficAsAnswer(arrival.connection)) return;
    arrival.connection->LastReceivedTicks = arrival.now;
    ProcessFromPeer(arrival, *header, body);
}

void IngressEngine::ProcessUnknownPacket(const Arrival& arrival) {
    if (!m_context.Config.Security.AllowUnknownPackets) return Refuse(arrival, ViolationReason::UnknownPacket, {});
    const FilterResult result =
        m_context.Events.UnknownPacketReceived.Ask(FilterResult::Allowed, arrival.source, arrival.datagram);
    if (result != FilterResult::Allowed) Refuse(arrival, ViolationReason::UnknownPacket, ToString(result));
}

void IngressEngine::ProcessFromPeer(const Arrival& arrival, const PacketHeader& header, ByteView body) {
    const ConnectionPtr& connection = arrival.connection;
    switch (header.Type) {
        case PacketType::None:
            return Deliver(connection, m_copyReceivedPayloads ? ByteView(*RentCopy(body)) : body, false);
        case PacketType::Reliable: return DeliverOrdered(connection, header.Sequence, body, false);
        case PacketType::Segmented:
        case PacketType::ReliableSegmented: return ProcessSegment(arrival, header, body);
        case PacketType::Ack:
            connection->PendingReliableQueue.Acknowledge(header.Sequence);
            return m_context.Sender.Flush(*connection);
        case PacketType::Disconnect:
            m_context.CloseConnection(connection);
            return m_context.HandleViolation(arrival.source, connection->Signature, ViolationReason::PeerDisconnect, 0,
                                             {}, ViolationAction::Ignore);
        default: return; // A keep-alive has done its work by arriving.
    }
}

// A stranger is banned for it, a connected peer only loses the datagram.
void IngressEngine::Refuse(const Arrival& arrival, ViolationReason reason, std::string_view details) {
    const uint64_t signature =
        arrival.connection ? arrival.connection->Signature : m_context.Security.ComputeSignature(arrival.source);
    m_context.Telemetry.OnSecurityDroppedReceived();
    m_context.HandleViolation(arrival.source, signature, reason, arrival.datagram.size(), details,
                              arrival.connection ? ViolationAction::Drop : ViolationAction::KickAndBlacklist);
}

void IngressEngine::ProcessHandshake(const Arrival& arrival, ByteView payload) {
    const uint64_t signature = m_context.Security.ComputeSignature(arrival.source, payload);
    const uint64_t handshakeKey = MixHandshakeNonce(signature, payload);
    if (IsCopyOfAcceptedHandshake(arrival, handshakeKey)) return m_context.Sender.SendKeepAlive(*arrival.connection);
    if (!AdmitHandshake(arrival, signature, handshakeKey, payload)) return;

    const auto [connection, existed] = m_context.Connections.GetOrAdd(arrival.source, signature, arrival.now);
    if (!existed) connection->WasDialled = m_nat.TakeDialled(arrival.source, arrival.now);
    if (std::exchange(connection->IsAnswerOutstanding, false)) {
        connection->LastReceivedTicks = arrival.now;
        return;
    }
    if (connection->State == ConnectionState::Connected) {
        m_context.HandleViolation(arrival.source, connection->Signature, ViolationReason::Rehandshake, 0, {},
                                  ViolationAction::Ignore);
        connection->ResetForReconnect();
        m_context.RaiseConnectionClosed(connection);
        if (!connection->IsRegistered()) return; // A handler has dialled the peer anew.
    }
    connection->State = ConnectionState::Connected;
    connection->TransmissionEngine = &m_context.Sender;
    connection->LastReceivedTicks = arrival.now;
    connection->AcceptedHandshakeKey = handshakeKey;

    // An answer looks like any other handshake. If both sides answered, a late one would have them reset each other
    // forever.
    if (!connection->WasDialled) m_context.Sender.SendHandshake(arrival.source);
    m_context.RaiseConnectionEstablished(connection);
}

// A dialling peer sends its handshake again until it hears from us. A second answer would reset a connection that has
// just been made, should it cross the first, so a copy gets a keep-alive instead: any traffic completes the join.
bool IngressEngine::IsCopyOfAcceptedHandshake(const Arrival& arrival, uint64_t handshakeKey) const {
    const NerivoConnection* connection = arrival.connection.get();
    return connection && !connection->WasDialled && connection->State == ConnectionState::Connected &&
           connection->AcceptedHandshakeKey == handshakeKey;
}

// A peer sends nothing to a connection before it has accepted the handshake, so its first datagram tells of an answer
// that was lost or is late. Without this, the acknowledgements that a pending connection owes would be dropped, and the
// peer would give up on it. Punching sends several handshakes, each answered, so there the answers are awaited.
// Returns whether the connection is still there.
bool IngressEngine::TakeTrafficAsAnswer(const ConnectionPtr& connection) {
    if (connection->State != ConnectionState::Pending || !connection->WasDialled ||
        m_context.Config.NatTraversal.Mode != NatTraversalMode::Disabled) {
        return true;
    }
    connection->State = ConnectionState::Connected;
    connection->TransmissionEngine = &m_context.Sender;
    connection->IsAnswerOutstanding = true;
    m_context.RaiseConnectionEstablished(connection);
    return connection->IsRegistered();
}

bool IngressEngine::AdmitHandshake(const Arrival& arrival, uint64_t signature, uint64_t handshakeKey,
                                   ByteView payload) {
    const auto refuse = [&](ConnectionRejectedReason reason, std::string_view message) {
        m_context.RaiseConnectionFailed(arrival.source, reason, message);
        return false;
    };
    if (m_context.Security.IsBlacklisted(signature)) return refuse(ConnectionRejectedReason::Blacklisted, {});

    const uint32_t limit = m_context.Config.MaximumConcurrentConnections;
    if (!arrival.connection && limit != 0 && m_context.Connections.Count() >= limit) {
        return refuse(ConnectionRejectedReason::ServerFull, "Connection limit reached");
    }
    const uint32_t perAddress = m_context.Config.MaximumConnectionsPerAddress;
    if (!arrival.connection && perAddress != 0 &&
        m_context.Connections.CountFrom(arrival.source.Address) >= perAddress) {
        return refuse(ConnectionRejectedReason::ServerFull, "Connection limit for one address reached");
    }
    if (IsReplay(handshakeKey, arrival.now)) {
        return refuse(ConnectionRejectedReason::SignatureRejected, "Handshake replay detected");
    }
    const std::shared_ptr<ISignatureValidator> validator = m_context.Config.Security.SignatureValidator;
    if (validator && !validator->Validate(arrival.source, signature, payload)) {
        return refuse(ConnectionRejectedReason::SignatureRejected, "Validator returned false");
    }
    return true;
}

bool IngressEngine::IsReplay(uint64_t replayKey, Ticks now) {
    if (!m_context.Config.Security.DisableHandshakeReplayProtection) {
        if (m_seenHandshakes.Find(replayKey)) return true;
        m_seenHandshakes.Note(replayKey, now);
    }
    m_seenHandshakes.RemoveExpiredEntries(now, 2 * Milliseconds(m_context.Config.Connection.TimeoutMilliseconds));
    return false;
}

void IngressEngine::ProcessSegment(const Arrival& arrival, const PacketHeader& header, ByteView chunk) {
    const NerivoConfig& config = m_context.Config;
    const uint64_t sizeLimit = config.Security.MaximumReassembledPacketSize;
    if (sizeLimit != 0 && uint64_t{config.MaximumTransmissionUnit} * header.SegmentCount > sizeLimit) {
        return Refuse(arrival, ViolationReason::Oversized, ViolationSegmentAssemblyOversized);
    }
    // Rather than let the peer resend the message until it gives up, tell it at once that this connection is over.
    if (config.MaximumSegments == NerivoConfig::DisabledMaximumSegments) {
        m_context.Sender.SendDisconnect(*arrival.connection);
        return m_context.HandleViolation(arrival.source, arrival.connection->Signature,
                                         ViolationReason::SegmentationMismatch, arrival.datagram.size(),
                                         std::to_string(header.SegmentCount), ViolationAction::Kick);
    }

    // A resent chunk of a message that is complete already must not open an assembly that nothing will ever finish.
    NerivoConnection& connection = *arrival.connection;
    const bool isReliable = header.Type == PacketType::ReliableSegmented;
    if (isReliable && connection.HasReceived(header.Sequence)) {
        const int queued = connection.PendingAcks.Count();
        if (queued == 0 || connection.PendingAcks[queued - 1] != header.Sequence)
            EnqueueOrSendAck(connection, header.Sequence, true);
        return;
    }

    const auto [assembled, isProtocolViolation, hasPushedOut] =
        GetOrRentReassembler(connection, config).TryReassemble(header, chunk, arrival.now);
    if (hasPushedOut) m_context.Telemetry.OnSegmentAssemblyPushedOut();
    if (isProtocolViolation) return Refuse(arrival, ViolationReason::Malformed, ViolationSegmentMismatch);
    if (!assembled) return;
    if (isReliable) return DeliverOrdered(arrival.connection, header.Sequence, *assembled, true);
    Deliver(arrival.connection, *assembled, false);
}

// Only what is delivered or kept is acknowledged, so the sender goes on resending anything else.
void IngressEngine::DeliverOrdered(const ConnectionPtr& connection, uint16_t sequence, ByteView payload,
                                   bool isSegmented) {
    if (connection->HasReceived(sequence)) return EnqueueOrSendAck(*connection, sequence, isSegmented);

    if (sequence != connection->NextExpectedSequence) {
        const uint32_t limit = m_context.Config.Security.MaximumOutOfOrderReliablePackets;
        if (limit != 0 && connection->ReorderBuffer.size() >= limit) {
            return m_context.HandleViolation(connection->RemoteEndPoint, connection->Signature,
                                             ViolationReason::Oversized, 0, ViolationReorderBufferExceeded,
                                             ViolationAction::KickAndBlacklist);
        }
        connection->ReorderBuffer.emplace(sequence, RentCopy(payload));
        return EnqueueOrSendAck(*connection, sequence, isSegmented);
    }

    EnqueueOrSendAck(*connection, sequence, isSegmented);
    ++connection->NextExpectedSequence;
    Deliver(connection, payload, true);
    while (const auto early = connection->ReorderBuffer.extract(connection->NextExpectedSequence)) {
        ++connection->NextExpectedSequence;
        Deliver(connection, *early.mapped(), true);
    }
}

// A batch may not grow to what the peer can have in flight, or a peer that sends faster than the batches come would
// fill its window and wait for the timer. Past half of that, each new acknowledgement sends the oldest at once, so that
// the cost is spread over the messages rather than paid by one of them. A peer with few pending messages allowed has
// its further sends refused once they are all unacknowledged, so those count too.
void IngressEngine::EnqueueOrSendAck(NerivoConnection& connection, uint16_t sequence, bool isSegmented) {
    if (connection.PendingAcks.Count() < MAXIMUM_PENDING_ACKS) {
        connection.PendingAcks.Enqueue(sequence);
        connection.QueuedSegmentedAcks += isSegmented ? 1 : 0;
    }
    const TransmissionEngine& sender = m_context.Sender;
    const int segmentedLimit = sender.SegmentedInFlightLimit();
    if (!m_isAckBatchingEnabled || (segmentedLimit != 0 && connection.QueuedSegmentedAcks >= (segmentedLimit + 1) / 2))
        return m_context.Sender.SendPendingAcks(connection);
    const uint32_t pendingLimit = m_context.Config.Reliable.MaximumPending;
    const int inFlight = static_cast<int>(std::min(static_cast<uint32_t>(sender.InFlightLimit()), pendingLimit));
    if (const int kept = inFlight / 2; connection.PendingAcks.Count() > kept)
        m_context.Sender.SendPendingAcks(connection, kept);
}

// Guarded one by one: the messages behind one whose handler throws are acknowledged already, and will not come again.
void IngressEngine::Deliver(const ConnectionPtr& connection, ByteView payload, bool isReliable) {
    m_context.Guard([&] { m_context.Events.PacketReceived.Raise({connection, payload, isReliable}); });
}

} // namespace nerivo
