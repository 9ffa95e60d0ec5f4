/*
 * Changes the case of a name's first letter and encodes UTF-16 as UTF-8. The casing functions look
 * for the first letter or digit one code point at a time and rebuild the text from there, which
 * drops any punctuation before it. The encoder takes code points off the front of a shrinking view
 * and appends their bytes, throwing when surrogates do not pair up.
 */
#include "transport/util/string_extensions.h"

#include <utf8proc.h>

#include <array>
#include <stdexcept>

namespace nerivo {
namespace {

struct CodePoint {
    utf8proc_int32_t value;
    size_t size; // In bytes.
};

CodePoint CodePointAt(std::string_view text, size_t index) {
    utf8proc_int32_t value = -1;
    const auto size = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + index),
                                       static_cast<utf8proc_ssize_t>(text.size() - index), &value);
    // Bytes that do not decode count as one byte of value -1, which is neither letter nor digit,
    // so a scan steps over them and still moves on.
    return size > 0 ? CodePoint{value, static_cast<size_t>(size)} : CodePoint{-1, 1};
}

bool IsLetter(utf8proc_int32_t point) {
    const utf8proc_category_t category = point < 0 ? UTF8PROC_CATEGORY_CN : utf8proc_category(point);
    return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

bool IsLetterOrDigit(utf8proc_int32_t point) {
    return IsLetter(point) || (point >= 0 && utf8proc_category(point) == UTF8PROC_CATEGORY_ND);
}

std::string Encoded(utf8proc_int32_t point) {
    std::array<utf8proc_uint8_t, 4> bytes{};
    const auto size = utf8proc_encode_char(point, bytes.data());
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(size)};
}

// The first letter or digit, changed, and everything after it.
std::string WithFirstChanged(std::string_view value, size_t first, utf8proc_int32_t (*change)(utf8proc_int32_t)) {
    const CodePoint point = CodePointAt(value, first);
    // The rest is cut by the old character's size, since the changed one may take a different
    // number of bytes.
    return Encoded(change(point.value)) + std::string(value.substr(first + point.size));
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
    // Each half carries ten bits: D83D DE00 gives 0x3D << 10 | 0x200 = 0xF600, and adding 0x10000
    // makes U+1F600.
    return 0x10000 + ((first & 0x3FF) << 10 | (second & 0x3FF));
}

} // namespace

// Adds to what the vector holds. Bytes written before a lone surrogate throws stay there.
void Utf8Encoding::Append(std::u16string_view text, std::vector<uint8_t>& bytes) const {
    constexpr uint8_t LEAD_BITS[] = {0x00, 0xC0, 0xE0, 0xF0};
    while (!text.empty()) {
        const char32_t point = TakeCodePoint(text);
        // The number of bytes after the first. U+20AC needs two: 0xE0 | 2 gives E2, then six bits
        // at a time follow as 82 and AC.
        int trailing = (point >= 0x80) + (point >= 0x800) + (point >= 0x10000);
        bytes.push_back(static_cast<uint8_t>(LEAD_BITS[trailing] | point >> (6 * trailing)));
        while (trailing-- > 0) bytes.push_back(static_cast<uint8_t>(0x80 | (point >> (6 * trailing) & 0x3F)));
    }
}

int StringExtensions::GetFirstLetterOrDigitIndex(std::string_view value) {
    for (size_t index = 0; index < value.size();) {
        const CodePoint point = CodePointAt(value, index);
        if (IsLetterOrDigit(point.value)) return static_cast<int>(index);
        index += point.size;
    }
    return UnsetIndex;
}

std::string StringExtensions::MemberToPascalCase(std::string_view value) {
    const int first = GetFirstLetterOrDigitIndex(value);
    if (first == UnsetIndex) return std::string(value);
    const utf8proc_int32_t point = CodePointAt(value, first).value;
    // A leading digit, or a letter that upper case does not change, returns the text whole: "_1st"
    // and "_Speed" keep their underscore.
    if (!IsLetter(point) || utf8proc_toupper(point) == point) return std::string(value);
    return WithFirstChanged(value, first, utf8proc_toupper);
}

std::string StringExtensions::PascalCaseToMember(std::string_view value, std::string_view prefix) {
    const int first = GetFirstLetterOrDigitIndex(value);
    if (first == UnsetIndex) return std::string(value);
    const std::string name = WithFirstChanged(value, first, utf8proc_tolower);

    // A name that has the prefix already needs only the part of it that went with the leading punctuation.
    const bool hasPrefix = value.size() > prefix.size() && value.starts_with(prefix);
    // "m_speed" with the prefix "m_" starts at 0, lost nothing and gets nothing added. "_speed"
    // with the prefix "_" lost one character above and gets it back.
    return std::string(hasPrefix ? prefix.substr(0, first) : prefix) + name;
}

ByteArray StringExtensions::ToBytesNonAllocated(std::u16string_view value) {
    // A UTF-16 unit needs at most three bytes and a surrogate pair four, so this bound covers any
    // text.
    ByteArray bytes = RentBytes(Utf8Encoding::GetMaxByteCount(value.size()));
    Utf8EncodingPool::Rent()->Append(value, *bytes);
    return bytes;
}

} // namespace nerivo
