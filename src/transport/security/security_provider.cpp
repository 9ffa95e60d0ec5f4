#include "transport/security/security_provider.h"

#include <stdexcept>

#include "transport/nerivo_connection.h"

namespace nerivo {

SecurityProvider::SecurityProvider(std::shared_ptr<ISignatureProvider> signatureProvider,
                                   uint32_t maximumPacketsPerSecond, uint32_t maximumBytesPerSecond,
                                   uint32_t maximumPacketSize)
    : m_signatureProvider(std::move(signatureProvider)),
      m_maximumPacketsPerSecond(maximumPacketsPerSecond),
      m_maximumBytesPerSecond(maximumBytesPerSecond),
      m_maximumPacketSize(maximumPacketSize) {
    if (!m_signatureProvider) throw std::invalid_argument("signatureProvider");
}

uint64_t SecurityProvider::ComputeSignature(const EndPoint& endPoint, ByteView handshakePayload) const {
    return m_signatureProvider->TryCompute(endPoint, handshakePayload).value_or(UnsetSignature);
}

bool SecurityProvider::IsBlacklisted(uint64_t signature) const {
    std::lock_guard lock(m_blacklistMutex);
    return m_blacklist.contains(signature);
}

void SecurityProvider::AddToBlacklist(uint64_t signature) {
    std::lock_guard lock(m_blacklistMutex);
    if (m_blacklist.contains(signature)) return;
    if (m_blacklist.size() == MaximumBlacklistSize) {
        m_blacklist.erase(m_blacklistByAge.front());
        m_blacklistByAge.pop_front();
    }
    m_blacklist[signature] = m_blacklistByAge.insert(m_blacklistByAge.end(), signature);
}

bool SecurityProvider::RemoveFromBlacklist(uint64_t signature) {
    std::lock_guard lock(m_blacklistMutex);
    const auto entry = m_blacklist.find(signature);
    if (entry == m_blacklist.end()) return false;
    m_blacklistByAge.erase(entry->second);
    m_blacklist.erase(entry);
    return true;
}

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

FilterResult SecurityProvider::InspectNew(const EndPoint& endPoint, size_t length, uint64_t& signature) const {
    signature = ComputeSignature(endPoint);
    if (signature == UnsetSignature) return FilterResult::SignatureFailure;
    if (IsBlacklisted(signature)) return FilterResult::Blacklisted;
    return IsBadSize(length) ? FilterResult::Oversized : FilterResult::Allowed;
}

} // namespace nerivo
