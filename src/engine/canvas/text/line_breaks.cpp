#include "engine/canvas/text/line_breaks.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

#include "engine/canvas/text/utf16_units.h"

namespace pimlet {
namespace {

bool IsJapanese(char32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFF00 && code <= 0xFFEF);
}

bool IsAtGap(char32_t before) {
    return IsBreakingSpace(before) || before == U'-' || before == U'—';
}

// An emoji's skin tone and the tags that spell out a region's flag, which only a colour face draws, as part of the
// emoji before them.
bool IsSkinToneOrTag(char32_t code) {
    return (code >= 0x1F3FB && code <= 0x1F3FF) || (code >= 0xE0020 && code <= 0xE007F);
}

struct BreakDeleter {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
using BreakPtr = std::unique_ptr<UBreakIterator, BreakDeleter>;

// Opening an iterator reads its rules, which costs far more than a line: each thread keeps one of each kind.
UBreakIterator* Iterator(UBreakIteratorType type) {
    thread_local BreakPtr lines, clusters;
    BreakPtr& iterator = type == UBRK_LINE ? lines : clusters;
    if (!iterator) {
        UErrorCode status = U_ZERO_ERROR;
        // Strict: no line starts with a small kana or a prolonged sound mark.
        iterator.reset(ubrk_open(type, "ja@lb=strict", nullptr, 0, &status));
        if (U_FAILURE(status)) iterator.reset();
    }
    return iterator.get();
}

// Marks each character that a boundary of `type` comes before.
std::vector<bool> Boundaries(std::span<const char32_t> text, UBreakIteratorType type) {
    std::vector<bool> before(text.size(), false);
    UBreakIterator* iterator = Iterator(type);
    if (!iterator || text.empty()) return before;
    const Utf16Units utf16(text);
    const auto& units = utf16.units;
    const auto& owner = utf16.owner;
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(iterator, units.data(), static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status)) return before;
    for (int32_t at = ubrk_first(iterator); at != UBRK_DONE; at = ubrk_next(iterator)) {
        if (at < static_cast<int32_t>(units.size())) before[owner[static_cast<size_t>(at)]] = true;
    }
    ubrk_setText(iterator, nullptr, 0, &status); // the units go out of scope
    return before;
}

} // namespace

bool IsBreakingSpace(char32_t code) {
    return code == U' ' || code == U'\t' || code == 0x3000 || code == 0x200B;
}

bool IsZeroWidth(char32_t code) {
    return (code < 0x20 && code != U'\t') || (code >= 0x7F && code <= 0x9F) || code == 0xAD ||
           (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
           (code >= 0x2060 && code <= 0x206F) || (code >= 0xFE00 && code <= 0xFE0F) || code == 0xFEFF ||
           IsSkinToneOrTag(code);
}

std::vector<bool> LineBreaks(std::span<const char32_t> text) {
    std::vector<bool> breaks = Boundaries(text, UBRK_LINE);
    if (!breaks.empty()) breaks[0] = false;
    return breaks;
}

std::vector<bool> ClusterStarts(std::span<const char32_t> text) {
    return Boundaries(text, UBRK_CHARACTER);
}

size_t ClusterStep(std::string_view text, size_t position, int direction) {
    UBreakIterator* iterator = Iterator(UBRK_CHARACTER);
    UErrorCode status = U_ZERO_ERROR;
    // Over UTF-8 the iterator counts in bytes, as the caller does.
    UText* utf8 = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (iterator) ubrk_setUText(iterator, utf8, &status);
    int32_t next = UBRK_DONE;
    if (iterator && U_SUCCESS(status)) {
        next = direction < 0 ? ubrk_preceding(iterator, static_cast<int32_t>(position))
                             : ubrk_following(iterator, static_cast<int32_t>(position));
        ubrk_setText(iterator, nullptr, 0, &status);
    }
    utext_close(utf8);
    if (next == UBRK_DONE) return direction < 0 ? 0 : text.size();
    return static_cast<size_t>(next);
}

bool IsJapaneseBreak(char32_t before, char32_t after) {
    return !IsAtGap(before) && (IsJapanese(before) || IsJapanese(after));
}

} // namespace pimlet
