// Helpers for UTF-8 text. Limits and lengths count UTF-16 units, and nothing here depends on the locale.
#pragma once

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pimlet {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Reads the character at offset and moves past it. A broken sequence gives the replacement character.
char32_t NextCodePoint(std::string_view text, size_t& offset);
void AppendCodePoint(std::string& text, char32_t character);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);

int Utf16Length(std::string_view text);

// The longest start of the text that fits in maxUnits. It never splits a character.
std::string TruncateUtf16(std::string_view text, int maxUnits);
// The same, but a text that is cut ends in "…", which counts, and loses the spaces before it.
std::string ShortenUtf16(std::string_view text, int maxUnits);

// The two-letter Unicode general category, such as "Lu" or "Cf".
std::string_view UnicodeCategory(char32_t character);
bool IsWhiteSpace(char32_t character);
bool IsControl(char32_t character);
// A pictograph that a zero-width joiner may join to the one before it, as in a family or a rainbow flag.
bool IsPictograph(char32_t character);
bool IsLetter(char32_t character);
bool IsDigit(char32_t character);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);

enum class NormalForm { Composed, Decomposed };
std::string NormalizeUnicode(std::string_view text, NormalForm form);

std::string Trim(std::string_view text);
bool IsBlank(std::string_view text);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Split keeps empty pieces; SplitWords cuts at white space and drops them.
std::vector<std::string> Split(std::string_view text, char separator);
std::vector<std::string> SplitWords(std::string_view text);
std::string Join(std::span<const std::string> pieces, std::string_view separator);

// The whole text as a number in range, with an optional sign.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    T value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc{} && result.ptr == end ? std::optional(value) : std::nullopt;
}

} // namespace pimlet
