// What the game needs to make, keep and compare secrets.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pimlet {

std::array<uint8_t, 32> Sha256(std::string_view data);
std::array<uint8_t, 32> HmacSha256(std::string_view key, std::string_view message);
std::vector<uint8_t> SecureRandomBytes(size_t count);

// Two lower-case digits for each byte.
std::string ToHex(std::span<const uint8_t> bytes);

// Takes as long for a near miss as for a far one, and does not reveal the length either.
bool SecretsEqual(std::string_view a, std::string_view b);

} // namespace pimlet
