// Bytes as text, in the standard alphabet, with padding and without line breaks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pimlet {

std::string EncodeBase64(std::span<const uint8_t> bytes);
// Nothing for a malformed text.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

} // namespace pimlet
