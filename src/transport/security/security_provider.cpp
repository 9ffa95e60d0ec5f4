/*
 * Judges a datagram in one of two ways: for an established connection by size and then by that
 * connection's budgets, for an unknown endpoint by signature, blacklist and size. Bans sit in two
 * structures that must change together under one mutex: a list in order of age, and a map from
 * signature to place in that list. Lookups use the map, while expiry and eviction take from the
 * front of the list. Expired bans are swept out when IsBlacklisted is asked, not when a ban is
 * added.
 */
#include "transport/security/security_provider.h"

#include <stdexcept>

#include "transport/nerivo_connection.h"

namespace nerivo {

// m_banTicks tests the member m_clock, because the parameter has been moved from by then; this
// relies on m_clock being declared first. Without a clock the ban time becomes 0, and bans do not
// expire.
SecurityProvider::SecurityProvider(std::shared_ptr<ISignatureProvider> signatureProvider,
                                   uint32_t maximumPacketsPerSecond, uint32_t maximumBytesPerSecond,
                                   uint32_t maximumPacketSize, std::function<Ticks()> clock, Ticks banTicks)
    : m_signatureProvider(std::move(signatureProvider)),
      m_maximumPacketsPerSecond(maximumPacketsPerSecond),
      m_maximumBytesPerSecond(maximumBytesPerSecond),
      m_maximumPacketSize(maximumPacketSize),
      m_clock(std::move(clock)),
      m_banTicks(m_clock ? banTicks : 0) {
    if (!m_signatureProvider) throw std::invalid_argument("signatureProvider");
}

// An answer of 0 from the provider counts as a failure too, since InspectNew refuses that value.
uint64_t SecurityProvider::ComputeSignature(const EndPoint& endPoint, ByteView handshakePayload) const {
    return m_signatureProvider->TryCompute(endPoint, handshakePayload).value_or(UnsetSignature);
}

bool SecurityProvider::IsBlacklisted(uint64_t signature) const {
    std::lock_guard lock(m_blacklistMutex);
    ForgetExpiredBans();
    return m_blacklist.contains(signature);
}

// A ban that is renewed starts anew.
void SecurityProvider::AddToBlacklist(uint64_t signature) {
    std::lock_guard lock(m_blacklistMutex);
    // The old entry goes first, so a renewal moves to the back of the list and, when the list is
    // full, pushes nobody else out.
    if (const auto entry = m_blacklist.find(signature); entry != m_blacklist.end()) {
        m_blacklistByAge.erase(entry->second);
        m_blacklist.erase(entry);
    }
    if (m_blacklist.size() == MaximumBlacklistSize) {
        m_blacklist.erase(m_blacklistByAge.front().signature);
        m_blacklistByAge.pop_front();
    }
    // Without a clock all bans are stamped 0, and the order of insertion still tells eviction
    // which is oldest.
    const Ticks now = m_clock ? m_clock() : 0;
    m_blacklist[signature] = m_blacklistByAge.insert(m_blacklistByAge.end(), {signature, now});
}

// The list runs from the oldest ban, so only its front can have expired.
void SecurityProvider::ForgetExpiredBans() const {
    // The caller holds the mutex. Returning here also keeps an empty m_clock from being called,
    // which would throw.
    if (m_banTicks == 0) return;
    const Ticks now = m_clock();
    // With a ban time of 100, a ban made at 50 still holds at 149 and is gone at 150.
    while (!m_blacklistByAge.empty() && now - m_blacklistByAge.front().since >= m_banTicks) {
        // The map entry goes first, because pop_front destroys the signature that is read here.
        m_blacklist.erase(m_blacklistByAge.front().signature);
        m_blacklistByAge.pop_front();
    }
}

bool SecurityProvider::RemoveFromBlacklist(uint64_t signature) {
    std::lock_guard lock(m_blacklistMutex);
    const auto entry = m_blacklist.find(signature);
    if (entry == m_blacklist.end()) return false;
    m_blacklistByAge.erase(entry->second);
    m_blacklist.erase(entry);
    return true;
}

// Size comes first, so a datagram of bad length uses up neither budget. A limit of 0 switches that
// budget off.
FilterResult SecurityProvider::InspectEstablished(NerivoConnection& connection, size_t length) const {
    if (IsBadSize(length)) return FilterResult::Oversized;
    if (m_maximumPacketsPerSecond != 0 && !connection.AllowReceivePacket(m_maximumPacketsPerSecond)) {
        return FilterResult::RateLimited;
    }
    if (m_maximumBytesPerSecond != 0 && !connection.AllowReceiveBytes(length, m_maximumBytesPerSecond)) {
        return FilterResult::RateLimited;
    }
    return FilterResult::Allowed;
}

// The signature is written before any verdict, so the caller has it for a refusal as well. A
// banned sender is reported as Blacklisted whatever the length; an empty datagram counts as
// Oversized.
FilterResult SecurityProvider::InspectNew(const EndPoint& endPoint, size_t length, uint64_t& signature) const {
    signature = ComputeSignature(endPoint);
    if (signature == UnsetSignature) return FilterResult::SignatureFailure;
    if (IsBlacklisted(signature)) return FilterResult::Blacklisted;
    return IsBadSize(length) ? FilterResult::Oversized : FilterResult::Allowed;
}

} // namespace nerivo
