#include "transport/util/string_extensions.h"

#include <stdexcept>

namespace nerivo {
namespace {

constexpr char CASE_DISTANCE = 'a' - 'A';

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsLetterOrDigit(char c) {
    return IsLower(c) || IsUpper(c) || (c >= '0' && c <= '9') || static_cast<uint8_t>(c) >= 0x80;
}

char32_t TakeCodePoint(std::u16string_view& text) {
    const char32_t first = text.front();
    text.remove_prefix(1);
    if (first < 0xD800 || first > 0xDFFF) return first;
    if (first > 0xDBFF || text.empty() || (text.front() & 0xFC00) != 0xDC00) {
        throw std::invalid_argument("The text holds a lone surrogate.");
    }
    const char32_t second = text.front();
    text.remove_prefix(1);
    return 0x10000 + ((first & 0x3FF) << 10 | (second & 0x3FF));
}

} // namespace

void Utf8Encoding::Append(std::u16string_view text, std::vector<uint8_t>& bytes) const {
    constexpr uint8_t LEAD_BITS[] = {0x00, 0xC0, 0xE0, 0xF0};
    while (!text.empty()) {
        const char32_t point = TakeCodePoint(text);
        int trailing = (point >= 0x80) + (point >= 0x800) + (point >= 0x10000);
        bytes.push_back(static_cast<uint8_t>(LEAD_BITS[trailing] | point >> (6 * trailing)));
        while (trailing-- > 0) bytes.push_back(static_cast<uint8_t>(0x80 | (point >> (6 * trailing) & 0x3F)));
    }
}

int StringExtensions::GetFirstLetterOrDigitIndex(std::string_view value) {
    const auto found = std::ranges::find_if(value, IsLetterOrDigit);
    return found == value.end() ? UnsetIndex : static_cast<int>(found - value.begin());
}

std::string StringExtensions::MemberToPascalCase(std::string_view value) {
    const int first = GetFirstLetterOrDigitIndex(value);
    if (first == UnsetIndex || !IsLower(value[first])) return std::string(value);
    std::string name(value.substr(first));
    name.front() -= CASE_DISTANCE;
    return name;
}

std::string StringExtensions::PascalCaseToMember(std::string_view value, std::string_view prefix) {
    const int first = GetFirstLetterOrDigitIndex(value);
    if (first == UnsetIndex) return std::string(value);
    std::string name(value.substr(first));
    if (IsUpper(name.front())) name.front() += CASE_DISTANCE;

    // A name that has the prefix already needs only the part of it that went with the leading punctuation.
    const bool hasPrefix = value.size() > prefix.size() && value.starts_with(prefix);
    return std::string(hasPrefix ? prefix.substr(0, first) : prefix) + name;
}

ByteArray StringExtensions::ToBytesNonAllocated(std::u16string_view value) {
    ByteArray bytes = RentBytes(Utf8Encoding::GetMaxByteCount(value.size()));
    Utf8EncodingPool::Rent()->Append(value, *bytes);
    return bytes;
}

} // namespace nerivo
