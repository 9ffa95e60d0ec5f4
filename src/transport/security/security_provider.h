// The gatekeeper: judges every datagram before anything else looks at it, and keeps the blacklist. The blacklist may be
// used from any thread.
#pragma once

#include <list>
#include <mutex>
#include <unordered_map>

#include "transport/security/signature.h"
#include "transport/security/verdicts.h"

namespace nerivo {

class NerivoConnection;

class SecurityProvider {
public:
    // Any stranger can earn an entry with one forged datagram, so past this many the oldest is forgotten.
    static constexpr size_t MaximumBlacklistSize = 65536;

    SecurityProvider(std::shared_ptr<ISignatureProvider> signatureProvider, uint32_t maximumPacketsPerSecond,
                     uint32_t maximumBytesPerSecond, uint32_t maximumPacketSize);

    ISignatureProvider& SignatureProvider() const { return *m_signatureProvider; }

    // UnsetSignature when the provider fails.
    uint64_t ComputeSignature(const EndPoint& endPoint, ByteView handshakePayload = {}) const;

    bool IsBlacklisted(uint64_t signature) const;
    void AddToBlacklist(uint64_t signature);
    bool RemoveFromBlacklist(uint64_t signature);

    // Counts the datagram against the peer's budgets.
    FilterResult InspectEstablished(NerivoConnection& connection, size_t length) const;
    FilterResult InspectNew(const EndPoint& endPoint, size_t length, uint64_t& signature) const;

private:
    bool IsBadSize(size_t length) const { return length == 0 || length > m_maximumPacketSize; }

    const std::shared_ptr<ISignatureProvider> m_signatureProvider;
    const uint32_t m_maximumPacketsPerSecond;
    const uint32_t m_maximumBytesPerSecond;
    const uint32_t m_maximumPacketSize;

    mutable std::mutex m_blacklistMutex;
    std::list<uint64_t> m_blacklistByAge;
    std::unordered_map<uint64_t, std::list<uint64_t>::iterator> m_blacklist;
};

} // namespace nerivo
