// The gatekeeper: judges every datagram before anything else looks at it, and keeps the blacklist. The blacklist may be
// used from any thread.
#pragma once

#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>

#include "transport/io/ticks.h"
#include "transport/security/signature.h"
#include "transport/security/verdicts.h"

namespace nerivo {

class NerivoConnection;

class SecurityProvider {
public:
    // Any stranger can earn an entry with one forged datagram, so past this many the oldest is forgotten.
    static constexpr size_t MaximumBlacklistSize = 65536;

    // Bans expire after banTicks on the clock, if it is given one and banTicks is not 0.
    SecurityProvider(std::shared_ptr<ISignatureProvider> signatureProvider, uint32_t maximumPacketsPerSecond,
                     uint32_t maximumBytesPerSecond, uint32_t maximumPacketSize, std::function<Ticks()> clock = nullptr,
                     Ticks banTicks = 0);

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
    void ForgetExpiredBans() const;

    const std::shared_ptr<ISignatureProvider> m_signatureProvider;
    const uint32_t m_maximumPacketsPerSecond;
    const uint32_t m_maximumBytesPerSecond;
    const uint32_t m_maximumPacketSize;

    const std::function<Ticks()> m_clock;
    const Ticks m_banTicks;

    struct Ban {
        uint64_t signature;
        Ticks since;
    };

    // Expiry is housekeeping, which even a question may do.
    mutable std::mutex m_blacklistMutex;
    mutable std::list<Ban> m_blacklistByAge;
    mutable std::unordered_map<uint64_t, std::list<Ban>::iterator> m_blacklist;
};

} // namespace nerivo
