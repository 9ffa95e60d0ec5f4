/*
 * Answers questions about direction and script per code point, with ICU doing the Unicode work.
 * ICU's bidi functions take UTF-16, so ResolveLevels converts the text and carries each unit's
 * level back to the code point that owns it; the levels of a line can then go to VisualOrder. No
 * state is kept between calls. Where ICU fails, ResolveLevels answers with level 0 throughout, and
 * ScriptsOf carries on with the script before.
 */
#include "engine/canvas/text/bidi.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <memory>

#include "engine/base/text.h"
#include "engine/canvas/text/utf16_units.h"

namespace pimlet {
namespace {

constexpr char32_t FIRST_STRONG_ISOLATE = 0x2068, POP_DIRECTIONAL_ISOLATE = 0x2069;

struct BidiDeleter {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};
using BidiPtr = std::unique_ptr<UBiDi, BidiDeleter>;

bool RunsRightToLeft(char32_t code) {
    const UCharDirection direction = u_charDirection(static_cast<UChar32>(code));
    return direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
}

} // namespace

std::vector<uint8_t> ResolveLevels(std::span<const char32_t> text) {
    std::vector<uint8_t> levels(text.size(), 0);
    // No character below this one runs right to left, so plain Latin, Greek or Cyrillic text skips
    // ICU altogether.
    if (std::ranges::none_of(text, [](char32_t code) { return code >= 0x0590; })) return levels;
    const Utf16Units utf16(text);
    UErrorCode status = U_ZERO_ERROR;
    // ICU functions do nothing once the status holds a failure, so a single check after
    // ubidi_setPara covers both calls.
    BidiPtr bidi(ubidi_openSized(static_cast<int32_t>(utf16.units.size()), 0, &status));
    // Each paragraph takes the direction of its first letter that has one, or else runs left to right.
    ubidi_setPara(bidi.get(), utf16.units.data(), static_cast<int32_t>(utf16.units.size()), UBIDI_DEFAULT_LTR, nullptr,
                  &status);
    const UBiDiLevel* resolved = U_SUCCESS(status) ? ubidi_getLevels(bidi.get(), &status) : nullptr;
    if (!resolved || U_FAILURE(status)) return levels;
    for (size_t unit = 0; unit < utf16.units.size(); ++unit) {
        // Both units of a surrogate pair write to the same entry. The mask takes off ICU's
        // override flag, which is not part of the level.
        levels[utf16.owner[unit]] = static_cast<uint8_t>(resolved[unit] & ~UBIDI_LEVEL_OVERRIDE);
    }
    return levels;
}

// What an isolate holds does not count, as the algorithm has it.
bool StartsRightToLeft(std::span<const char32_t> paragraph) {
    // Counts the open isolates. A Hebrew name in an isolate followed by Latin letters gives false,
    // since only letters at depth 0 decide.
    int depth = 0;
    for (char32_t code : paragraph) {
        const UCharDirection direction = u_charDirection(static_cast<UChar32>(code));
        if (direction == U_FIRST_STRONG_ISOLATE || direction == U_LEFT_TO_RIGHT_ISOLATE ||
            direction == U_RIGHT_TO_LEFT_ISOLATE) {
            ++depth;
        } else if (direction == U_POP_DIRECTIONAL_ISOLATE) {
            // A closing mark without an opening one must not take the depth below 0, or later
            // letters would not count.
            depth = std::max(depth - 1, 0);
        } else if (depth == 0 && direction == U_LEFT_TO_RIGHT) {
            return false;
        } else if (depth == 0 && (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC)) {
            return true;
        }
    }
    return false;
}

std::string IsolateDirection(std::string_view text) {
    // Only letters count here, so digits and punctuation alone add no marks. Wrapped text grows by
    // six bytes, three for each mark in UTF-8.
    if (std::ranges::none_of(DecodeUtf8(text), RunsRightToLeft)) return std::string(text);
    std::string isolated;
    AppendCodePoint(isolated, FIRST_STRONG_ISOLATE);
    isolated += text;
    AppendCodePoint(isolated, POP_DIRECTIONAL_ISOLATE);
    return isolated;
}

std::vector<size_t> VisualOrder(std::span<const uint8_t> levels) {
    std::vector<size_t> order(levels.size());
    if (levels.empty()) return order;
    std::vector<int32_t> map(levels.size());
    // Entry i of the map is the logical index shown at place i from the left: levels 0 1 1 0 give
    // 0 2 1 3.
    ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), map.data());
    std::ranges::transform(map, order.begin(), [](int32_t index) { return static_cast<size_t>(index); });
    return order;
}

std::vector<int> ScriptsOf(std::span<const char32_t> text) {
    std::vector<int> scripts(text.size(), USCRIPT_COMMON);
    int last = USCRIPT_COMMON;
    // The first character with a script of its own; text.size() means that none was found.
    size_t firstTaken = text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(text[i]), &status);
        if (U_SUCCESS(status) && script != USCRIPT_COMMON && script != USCRIPT_INHERITED) {
            last = script;
            firstTaken = std::min(firstTaken, i);
        }
        scripts[i] = last;
    }
    // Characters before the first real script take it in hindsight: in "12 abc" the digits and the
    // space become Latin. Text without one stays common.
    for (size_t i = 0; i < firstTaken && firstTaken < text.size(); ++i) scripts[i] = scripts[firstTaken];
    return scripts;
}

char32_t Mirrored(char32_t code) {
    return static_cast<char32_t>(u_charMirror(static_cast<UChar32>(code)));
}

} // namespace pimlet
