/*
 * Converts between bytes and text through a bit buffer: the encoder takes in 8 bits and gives out
 * 6, the decoder the reverse. Older bits may run off the top of the buffer, since only the lowest
 * ones are still needed.
 */
#include "engine/base/base64.h"

namespace pimlet {
namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
    std::string text;
    uint32_t pending = 0;
    int bits = 0;
    for (const uint8_t byte : bytes) {
        pending = pending << 8 | byte;
        for (bits += 8; bits >= 6; bits -= 6) text += ALPHABET[pending >> (bits - 6) & 63];
    }
    // The last bits are filled up with zeros: the single byte 77 gives 19 and then 16, so "TQ==".
    if (bits > 0) text += ALPHABET[pending << (6 - bits) & 63];
    while (text.size() % 4 != 0) text += '=';
    return text;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // At most two are taken off. A third stays in the text and fails the lookup below, as one in
    // the middle does.
    for (int padding = 0; padding < 2 && text.ends_with('='); ++padding) text.remove_suffix(1);

    std::vector<uint8_t> bytes;
    uint32_t pending = 0;
    int bits = 0;
    for (const char digit : text) {
        const size_t value = ALPHABET.find(digit);
        if (value == std::string_view::npos) return std::nullopt;
        pending = pending << 6 | static_cast<uint32_t>(value);
        for (bits += 6; bits >= 8; bits -= 8) bytes.push_back(static_cast<uint8_t>(pending >> (bits - 8)));
    }
    return bytes;
}

} // namespace pimlet
