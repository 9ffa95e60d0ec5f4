// Every tunable value of the datagram library. A manager works from its own copy; see NerivoManager::Reconfigure.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "transport/io/end_point.h"

namespace nerivo {

class ISignatureProvider;
class ISignatureValidator;

enum class NatTraversalMode { Disabled = 0, FullCone = 1 };

// What becomes of an unreliable payload that does not fit one datagram.
enum class UnreliableSegmentMode { Disabled = 0, SegmentUnreliable = 1, SegmentReliable = 2 };

struct ConnectionConfig {
    uint32_t KeepAliveIntervalMilliseconds = 5000;
    uint32_t TimeoutMilliseconds = 15000;
    uint32_t SweepWindowMilliseconds = 1000; // Carried along; nothing reads it.
};

struct ReliableConfig {
    static constexpr uint32_t MinimumAckBatchIntervalMilliseconds = 20;
    static constexpr uint32_t MaximumAckBatchIntervalMilliseconds = 1000;

    uint32_t MaximumPending = 256; // Unacknowledged messages for each connection.
    uint32_t ResendMilliseconds = 250;
    uint32_t MaximumRetries = 10;
    bool AckBatchingEnabled = true;
    uint32_t AckBatchIntervalMilliseconds = 20; // 0 acknowledges at once.
};

// A limit of 0 is no limit.
struct SecurityConfig {
    static constexpr uint32_t DisabledMaximumPacketsPerSecond = 0;
    static constexpr uint32_t DisabledMaximumBytesPerSecond = 0;

    // Peers are taken to have the same limit, so this also paces what is sent to them.
    uint32_t MaximumPacketsPerSecond = 500;
    uint32_t MaximumBytesPerSecond = 0x200000;
    uint32_t MaximumOutOfOrderReliablePackets = 64;
    uint32_t MaximumReassembledPacketSize = 0;

    // When set, the adapter puts these in place of the next two at every start.
    std::shared_ptr<ISignatureProvider> SignatureProviderAsset;
    std::shared_ptr<ISignatureValidator> SignatureValidatorAsset;

    std::shared_ptr<ISignatureProvider> SignatureProvider;   // None: a DefaultSignatureProvider.
    std::shared_ptr<ISignatureValidator> SignatureValidator; // None: every handshake passes.

    bool AllowUnknownPackets = false;
    bool DisableHandshakeReplayProtection = false;
    uint32_t BanMinutes = 0; // How long a ban lasts. 0: until the manager is gone.
};

struct FullConeNatConfig {
    uint32_t DirectAttemptMilliseconds = 500; // How long the first handshake gets before punching starts.
};

struct NatTraversalConfig {
    NatTraversalMode Mode = NatTraversalMode::Disabled;
    uint32_t ProbeCount = 3;
    uint32_t IntervalMilliseconds = 200; // Between attempts, and between answers to one address.
    uint32_t MaximumAttempts = 10;
    FullConeNatConfig FullCone;
};

struct LatencySimulatorConfig {
    bool IsEnabled = false;
    uint32_t BaseLatencyMilliseconds = 0;
    uint32_t JitterMilliseconds = 0;
    double PacketLossChance = 0.0;
    double ReorderChance = 0.0;
    uint32_t OutOfOrderExtraDelayMilliseconds = 100;
};

struct NerivoConfig {
    static constexpr uint32_t DisabledMaximumSegments = 0;
    static constexpr uint32_t DisabledSegmentAssemblyTimeout = 0;
    static constexpr int32_t DisabledSocketBufferOverride = 0;

    std::vector<EndPoint> BindEndPoints;
    uint32_t MaximumPacketSize = 1400;                             // The largest datagram accepted.
    uint32_t MaximumTransmissionUnit = 1200;                       // The largest datagram built.
    uint32_t MaximumSegments = DisabledMaximumSegments;            // Chunks of one message, up to 255.
    uint32_t MaximumConcurrentSegmentAssembliesPerConnection = 16; // 0: no limit.
    uint32_t MaximumConcurrentConnections = 0;                     // 0: no limit.
    uint32_t MaximumConnectionsPerAddress = 0; // From one IPv4 address or IPv6 /64, pending ones too. 0: no limit.
    nerivo::UnreliableSegmentMode UnreliableSegmentMode = nerivo::UnreliableSegmentMode::SegmentUnreliable;
    uint32_t SegmentAssemblyTimeoutMilliseconds = 5000;
    int32_t SocketReceiveBufferBytes = 0x100000;
    int32_t SocketSendBufferBytes = DisabledSocketBufferOverride;
    bool CopyReceivedPayloads = false; // Deliver unreliable payloads from a copy, not from the receive buffer.
    bool EnableTelemetry = false;

    ConnectionConfig Connection;
    ReliableConfig Reliable;
    LatencySimulatorConfig LatencySimulator;
    NatTraversalConfig NatTraversal;
    SecurityConfig Security;
};

} // namespace nerivo
