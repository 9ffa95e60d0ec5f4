#include "transport/protocol/nat_responder.h"

#include "transport/protocol/protocol_context.h"
#include "transport/security/crypto.h"

namespace nerivo {
namespace {

constexpr int REMEMBERED_INTERVALS = 10;

void AppendLittleEndian(std::vector<uint8_t>& bytes, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Takes the same time wherever the first difference is.
bool SameBytes(ByteView left, ByteView right) {
    uint8_t difference = 0;
    for (size_t i = 0; i < left.size(); ++i) difference |= left[i] ^ right[i];
    return difference == 0;
}

} // namespace

NatResponder::NatResponder(ProtocolContext& context)
    : m_context(context), m_isNatEnabled(context.Config.NatTraversal.Mode != NatTraversalMode::Disabled) {
    FillSecureRandom(m_natChallengeSecret);
}

void NatResponder::ProcessNatProbe(const EndPoint& source, Ticks now) {
    if (!MayAnswer(source, now)) return;
    m_context.Sender.SendNatChallenge(source, ComputeNatToken(source, now / NatTokenTimeBucketTicks));
}

void NatResponder::ProcessNatChallengeExchange(const EndPoint& source, ByteView body, Ticks now) {
    if (body.size() != NatTokenSize || !MayAnswer(source, now)) return;
    if (!VerifyNatToken(source, body, now)) return m_context.Sender.SendNatChallenge(source, body);
    m_dialled.RemoveExpiredEntries(now, REMEMBERED_INTERVALS * Interval());
    m_dialled.Note(source, now);
    m_context.Sender.SendHandshake(source);
}

bool NatResponder::TakeDialled(const EndPoint& peer, Ticks now) {
    const std::optional<Ticks> dialled = m_dialled.Find(peer);
    return m_dialled.Forget(peer) && now - *dialled <= REMEMBERED_INTERVALS * Interval();
}

// At most one answer in an interval to each address, so that forged probes cannot turn us on a victim.
bool NatResponder::MayAnswer(const EndPoint& source, Ticks now) {
    if (!m_isNatEnabled || m_context.Connections.Find(source)) return false;
    if (m_context.Security.IsBlacklisted(m_context.Security.ComputeSignature(source))) return false;
    m_natProbeLastResponseTicks.RemoveExpiredEntries(now, REMEMBERED_INTERVALS * Interval());
    const std::optional<Ticks> lastAnswer = m_natProbeLastResponseTicks.Find(source.Address);
    if (lastAnswer && now - *lastAnswer < Interval()) return false;
    // Past that many, a flood is on: nobody new is answered until the next sweep, and a join can still go direct.
    if (!lastAnswer && m_natProbeLastResponseTicks.Count() >= MaximumAnsweredAddresses) return false;
    m_natProbeLastResponseTicks.Note(source.Address, now);
    return true;
}

NatResponder::Token NatResponder::ComputeNatToken(const EndPoint& endPoint, int64_t timeBucket) const {
    const ByteArray message = RentCopy(endPoint.Address.Bytes());
    AppendLittleEndian(*message, endPoint.Port, sizeof endPoint.Port);
    AppendLittleEndian(*message, timeBucket, sizeof timeBucket);
    Token token;
    std::copy_n(HmacSha256(m_natChallengeSecret, *message).begin(), token.size(), token.begin());
    return token;
}

bool NatResponder::VerifyNatToken(const EndPoint& endPoint, ByteView received, Ticks now) const {
    const int64_t bucket = now / NatTokenTimeBucketTicks;
    return SameBytes(received, ComputeNatToken(endPoint, bucket)) ||
           SameBytes(received, ComputeNatToken(endPoint, bucket - 1));
}

Ticks NatResponder::Interval() const {
    return Milliseconds(m_context.Config.NatTraversal.IntervalMilliseconds);
}

} // namespace nerivo
