/*
 * Wraps OpenSSL's hashing, keyed hashing and random bytes in standard types, with hex output and a
 * comparison of secrets built on top.
 */
#include "engine/base/crypto.h"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace pimlet {

std::array<uint8_t, 32> Sha256(std::string_view data) {
    std::array<uint8_t, 32> digest;
    SHA256(reinterpret_cast<const uint8_t*>(data.data()), data.size(), digest.data());
    return digest;
}

std::array<uint8_t, 32> HmacSha256(std::string_view key, std::string_view message) {
    std::array<uint8_t, 32> digest;
    unsigned int size = digest.size();
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const uint8_t*>(message.data()),
         message.size(), digest.data(), &size);
    return digest;
}

std::vector<uint8_t> SecureRandomBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    // Anything but 1 means the bytes were not properly filled, so the caller gets an exception and
    // not weak random data.
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) throw std::runtime_error("No secure random source");
    return bytes;
}

std::string ToHex(std::span<const uint8_t> bytes) {
    // Two digits for each byte, with a leading zero: 10 gives "0a".
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

bool SecretsEqual(std::string_view a, std::string_view b) {
    // Digests have the same length whatever the inputs, so CRYPTO_memcmp can compare them whole,
    // in a time that does not depend on where they differ.
    const auto first = Sha256(a), second = Sha256(b);
    return CRYPTO_memcmp(first.data(), second.data(), first.size()) == 0;
}

} // namespace pimlet
