/*
 * Walks UTF-8 one code point at a time through NextCodePoint and builds results through
 * AppendCodePoint, with utf8proc supplying the decoding, case mappings and categories. Both
 * replace what is invalid with U+FFFD, so the functions that decode and encode again return valid
 * UTF-8 even for broken input. ReplaceAll, Split and Join work on plain bytes instead.
 */
#include "engine/base/text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>

namespace pimlet {
namespace {

int Utf16Units(char32_t character) {
    // Characters above U+FFFF need a surrogate pair in UTF-16.
    return character > 0xFFFF ? 2 : 1;
}

const utf8proc_uint8_t* BytesOf(std::string_view text) {
    return reinterpret_cast<const utf8proc_uint8_t*>(text.data());
}

// Each character maps to exactly one other, so a mapping never changes how many there are.
std::string MapCharacters(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
    std::string mapped;
    for (size_t at = 0; at < text.size();) AppendCodePoint(mapped, map(NextCodePoint(text, at)));
    return mapped;
}

} // namespace

char32_t NextCodePoint(std::string_view text, size_t& offset) {
    utf8proc_int32_t character = 0;
    const auto length = utf8proc_iterate(BytesOf(text) + offset, text.size() - offset, &character);
    // Skipping a single byte on failure keeps every decoding loop moving: the byte 0xFF followed
    // by "a" reads as U+FFFD, then "a". The offset must be below the text's size.
    offset += length > 0 ? length : 1;
    return length > 0 ? character : REPLACEMENT_CHARACTER;
}

void AppendCodePoint(std::string& text, char32_t character) {
    // Surrogates and values above U+10FFFF are replaced here, so what is encoded always fits the
    // four bytes.
    if (!utf8proc_codepoint_valid(character)) character = REPLACEMENT_CHARACTER;
    utf8proc_uint8_t bytes[4];
    text.append(reinterpret_cast<char*>(bytes), utf8proc_encode_char(character, bytes));
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    for (size_t at = 0; at < text.size();) characters += NextCodePoint(text, at);
    return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string text;
    for (char32_t character : characters) AppendCodePoint(text, character);
    return text;
}

int Utf16Length(std::string_view text) {
    int units = 0;
    for (size_t at = 0; at < text.size();) units += Utf16Units(NextCodePoint(text, at));
    return units;
}

std::string TruncateUtf16(std::string_view text, int maxUnits) {
    size_t kept = 0;
    // The break skips the step that updates kept, so the character that did not fit is left out
    // whole. With 3 units, "aé😀" goes from 3 to 2 to 1 to -1 and gives "aé".
    for (size_t at = 0; at < text.size(); kept = at) {
        maxUnits -= Utf16Units(NextCodePoint(text, at));
        if (maxUnits < 0) break;
    }
    return std::string(text.substr(0, kept));
}

std::string ShortenUtf16(std::string_view text, int maxUnits) {
    if (Utf16Length(text) <= maxUnits) return std::string(text);
    // One unit is set aside for the "…". With a limit of 7, "hello world" is cut to "hello ",
    // loses its space and becomes "hello…".
    std::string start = TruncateUtf16(text, maxUnits - 1);
    while (!start.empty() && start.back() == ' ') start.pop_back();
    return start + "…";
}

std::string_view UnicodeCategory(char32_t character) {
    return utf8proc_category_string(character);
}

bool IsWhiteSpace(char32_t character) {
    // Tab to carriage return and U+0085 are control characters by category, not separators, so
    // they are named apart from the Z categories.
    return (character >= '\t' && character <= '\r') || character == 0x85 || UnicodeCategory(character)[0] == 'Z';
}

bool IsControl(char32_t character) {
    return UnicodeCategory(character) == "Cc";
}
bool IsPictograph(char32_t character) {
    const auto bound = utf8proc_get_property(static_cast<utf8proc_int32_t>(character))->boundclass;
    return bound == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC || bound == UTF8PROC_BOUNDCLASS_E_ZWG;
}
bool IsLetter(char32_t character) {
    return UnicodeCategory(character)[0] == 'L';
}
bool IsDigit(char32_t character) {
    return UnicodeCategory(character) == "Nd";
}

std::string ToLower(std::string_view text) {
    return MapCharacters(text, utf8proc_tolower);
}
std::string ToUpper(std::string_view text) {
    return MapCharacters(text, utf8proc_toupper);
}
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return ToUpper(a) == ToUpper(b);
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    // An empty part is found in every text.
    return ToUpper(text).find(ToUpper(part)) != std::string::npos;
}

std::string NormalizeUnicode(std::string_view text, NormalForm form) {
    // Decoding and encoding again replaces broken sequences, which utf8proc_map would otherwise
    // reject. If mapping still fails, this repaired text is returned without normalization.
    std::string valid = EncodeUtf8(DecodeUtf8(text));
    const int options = UTF8PROC_STABLE | (form == NormalForm::Composed ? UTF8PROC_COMPOSE : UTF8PROC_DECOMPOSE);
    utf8proc_uint8_t* bytes = nullptr;
    const auto length = utf8proc_map(BytesOf(valid), valid.size(), &bytes, static_cast<utf8proc_option_t>(options));
    if (length < 0) return valid;
    std::string normalized(reinterpret_cast<char*>(bytes), length);
    // The buffer comes from malloc inside utf8proc, so it is released with free.
    std::free(bytes);
    return normalized;
}

std::string Trim(std::string_view text) {
    // With nothing but white space, first and end both stay at the text's size and the result is
    // empty. For "  a b ", first becomes 2 and end moves to 3, then 5, which keeps "a b".
    size_t first = text.size(), end = text.size();
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        if (IsWhiteSpace(NextCodePoint(text, at))) continue;
        first = std::min(first, start);
        end = at;
    }
    return std::string(text.substr(first, end - first));
}

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string replaced;
    // Only the remaining text is searched, never the replacement, so the loop ends even when `to`
    // contains `from`. An empty `from` leaves the text unchanged.
    for (size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
        replaced.append(text.substr(0, at)).append(to);
    }
    return replaced.append(text);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (size_t at; (at = text.find(separator)) != text.npos; text.remove_prefix(at + 1)) {
        pieces.emplace_back(text.substr(0, at));
    }
    // The rest after the last separator is a piece even when empty, so "a," gives "a" and "", and
    // an empty text gives one empty piece.
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    bool inWord = false;
    for (char32_t character : DecodeUtf8(text)) {
        const bool space = IsWhiteSpace(character);
        if (!space && !inWord) words.emplace_back();
        if (!space) AppendCodePoint(words.back(), character);
        inWord = !space;
    }
    return words;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) joined.append(i > 0 ? separator : "").append(pieces[i]);
    return joined;
}

} // namespace pimlet
