/*
 * Converts authored colours to and from hue, saturation and value, reads and writes them as hex
 * text, and makes them linear for light calculations. Linear and ToHsv take channels above 1 as
 * they are, while ToHex cuts them to FF and leaves out alpha.
 */
#include "engine/base/color.h"

#include <fmt/core.h>

#include <charconv>

namespace pimlet {
namespace {

float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

int Byte(float channel) {
    return RoundToInt(Clamp01(channel) * 255);
}

} // namespace

Color Color::FromHsv(float hue, float saturation, float value) {
    auto channel = [&](float offset) {
        // For hue 0 the offsets 5, 3 and 1 are the sectors themselves: red keeps the full value,
        // and green and blue lose the saturated part.
        const float sector = Repeat(offset + hue * 6, 6);
        return value * (1 - saturation * Clamp01(std::min(sector, 4 - sector)));
    };
    return {channel(5), channel(3), channel(1)};
}

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.starts_with('#')) return std::nullopt;
    text.remove_prefix(1);
    const size_t width = text.size() <= 4 ? 1 : 2;
    if (text.size() != 3 * width && text.size() != 4 * width) return std::nullopt;

    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * width < text.size(); ++i) {
        const char* digits = text.data() + i * width;
        // from_chars stops at the first character that is no hex digit, so both digits must have
        // been used.
        if (std::from_chars(digits, digits + width, bytes[i], 16).ptr != digits + width) return std::nullopt;
        // Doubles the digit: F becomes FF and 8 becomes 88.
        if (width == 1) bytes[i] *= 0x11;
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Vec3 Color::ToHsv() const {
    const float value = std::max({r, g, b});
    const float chroma = value - std::min({r, g, b});
    // Greys have no hue, and would divide by zero below.
    if (chroma <= 0) return {0, 0, value};
    const float sector = value == r ? (g - b) / chroma : value == g ? 2 + (b - r) / chroma : 4 + (r - g) / chroma;
    // Magenta gives sector -1, which wraps round to a hue of 5/6.
    return {Repeat(sector / 6, 1), chroma / value, value};
}

Vec4 Color::ToLinear() const {
    return {Linear(r), Linear(g), Linear(b), a};
}

std::string Color::ToHex() const {
    return fmt::format("{:02X}{:02X}{:02X}", Byte(r), Byte(g), Byte(b));
}

} // namespace pimlet
