// A signature is the 64-bit name by which a peer is known and banned. How it is made, and who may join, can be
// replaced.
#pragma once

#include <optional>

#include "transport/io/end_point.h"
#include "transport/util/bytes.h"

namespace nerivo {

inline constexpr uint64_t UnsetSignature = 0;

class ISignatureProvider {
public:
    virtual ~ISignatureProvider() = default;

    // The payload is the body of a handshake, and empty for any other datagram.
    virtual std::optional<uint64_t> TryCompute(const EndPoint& endPoint, ByteView handshakePayload) = 0;
};

class ISignatureValidator {
public:
    virtual ~ISignatureValidator() = default;

    // False refuses the handshake.
    virtual bool Validate(const EndPoint& endPoint, uint64_t signature, ByteView handshakePayload) = 0;
};

// FNV-1a over the address, then the port in one step.
class DefaultSignatureProvider final : public ISignatureProvider {
public:
    static constexpr uint64_t FnvOffset = 0xcbf29ce484222325;
    static constexpr uint64_t FnvPrime = 0x100000001b3;

    static constexpr uint64_t Mix(uint64_t hash, ByteView bytes) {
        for (const uint8_t byte : bytes) hash = (hash ^ byte) * FnvPrime;
        return hash;
    }

    std::optional<uint64_t> TryCompute(const EndPoint& endPoint, ByteView) override {
        return (Mix(FnvOffset, endPoint.Address.Bytes()) ^ endPoint.Port) * FnvPrime;
    }
};

// The key under which a handshake is remembered, so that a replay of it can be refused.
constexpr uint64_t MixHandshakeNonce(uint64_t signature, ByteView handshakePayload) {
    return DefaultSignatureProvider::Mix(signature, handshakePayload);
}

} // namespace nerivo
