/*
 * Wraps OpenSSL's random generator and its one-shot HMAC behind spans, turning a failure return
 * into an exception so that no caller goes on with bytes that were never filled.
 */
#include "transport/security/crypto.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace nerivo {

void FillSecureRandom(std::span<uint8_t> bytes) {
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("The system has no secure random bytes to give.");
    }
}

std::array<uint8_t, 32> HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> message) {
    std::array<uint8_t, 32> digest;
    // A SHA-256 digest is 32 bytes, so the array holds all that is written and the length need not
    // be asked for.
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(), message.size(), digest.data(),
              nullptr)) {
        throw std::runtime_error("HMAC-SHA-256 is not available.");
    }
    return digest;
}

} // namespace nerivo
