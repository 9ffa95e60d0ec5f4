// The two things that the library needs of OpenSSL. Both throw if it fails.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace nerivo {

void FillSecureRandom(std::span<uint8_t> bytes);

std::array<uint8_t, 32> HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> message);

} // namespace nerivo
