// The answering half of NAT traversal. A probe from a stranger gets a challenge with a token that only this socket can
// make; a challenge is sent back if it is somebody else's, and earns a handshake if it is this socket's own.
#pragma once

#include <array>

#include "transport/io/end_point.h"
#include "transport/security/recent_keys.h"
#include "transport/util/bytes.h"

namespace nerivo {

struct ProtocolContext;

class NatResponder {
public:
    static constexpr size_t NatTokenSize = 8;
    static constexpr Ticks NatTokenTimeBucketTicks = 30 * TicksPerSecond;
    // Probes can be forged from as many addresses as anyone likes, and each answered one is remembered for a while.
    static constexpr size_t MaximumAnsweredAddresses = 65536;

    explicit NatResponder(ProtocolContext& context);

    void ProcessNatProbe(const EndPoint& source, Ticks now);
    void ProcessNatChallengeExchange(const EndPoint& source, ByteView body, Ticks now);

    // True, once, for a peer that a challenge led us to dial: its handshake is an answer and must not be answered.
    bool TakeDialled(const EndPoint& peer, Ticks now);

private:
    using Token = std::array<uint8_t, NatTokenSize>;

    bool MayAnswer(const EndPoint& source, Ticks now);
    Token ComputeNatToken(const EndPoint& endPoint, int64_t timeBucket) const;
    bool VerifyNatToken(const EndPoint& endPoint, ByteView received, Ticks now) const;
    Ticks Interval() const;

    ProtocolContext& m_context;
    const bool m_isNatEnabled;
    std::array<uint8_t, 32> m_natChallengeSecret;
    RecentKeys<IpAddress> m_natProbeLastResponseTicks;
    RecentKeys<EndPoint> m_dialled;
};

} // namespace nerivo
