// The work that time drives: keep-alives, time-outs, resends of handshakes and messages, expiry of half-assembled
// messages, and batched acknowledgements. Its durations are fixed when it is made.
#pragma once

#include <optional>

#include "transport/protocol/round_robin_loop.h"

namespace nerivo {

class ConnectionMaintenance {
public:
    static constexpr std::string_view ViolationReliableExhausted =
        "Connection exceeded the maximum reliable packet retry limit.";

    explicit ConnectionMaintenance(ProtocolContext& context);

    void Start();
    void Stop();

private:
    void Visit(Ticks now, const ConnectionPtr& connection);
    bool PerformKeepAlive(Ticks now, const ConnectionPtr& connection);
    void ProbeSilentPeer(Ticks now, NerivoConnection& connection);
    void SendKeepAlive(Ticks now, NerivoConnection& connection);
    void ResendHandshake(Ticks now, NerivoConnection& connection);
    void RetransmitReliable(Ticks now, NerivoConnection& connection);
    void TimeoutAssembledSegments(Ticks now, NerivoConnection& connection) const;

    ProtocolContext& m_context;
    const Ticks m_connectionKeepAliveTicks;
    const Ticks m_connectionTimeoutTicks;
    const Ticks m_reliableResendTicks;
    const Ticks m_segmentAssemblyTimeoutTicks; // 0: never.
    const uint32_t m_maximumReliableRetries;
    const bool m_isAckBatchingEnabled;
    std::optional<RoundRobinLoop> m_maintenanceLoop;
    std::optional<RoundRobinLoop> m_pendingAckLoop;
};

} // namespace nerivo
