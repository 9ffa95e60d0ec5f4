#include "engine/canvas/text/line_breaks.h"

#include <string_view>

namespace pimlet {
namespace {

// With the marks that French sets apart by a space, which still belong to the word beside them.
constexpr std::u32string_view NEVER_STARTS_A_LINE =
    U"!?:;»%),.]}、。，．・：；？！ー〜…‥々ゝゞヽヾ）］｝」』】〕〉》”’ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
constexpr std::u32string_view NEVER_ENDS_A_LINE = U"([{（［｛「『【〔〈《“‘";

bool IsJapanese(char32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFF00 && code <= 0xFFEF);
}

bool Has(std::u32string_view set, char32_t code) {
    return set.find(code) != std::u32string_view::npos;
}

// An emoji's skin tone, which one colour cannot show, and the tags that spell out a region's flag.
bool IsSkinToneOrTag(char32_t code) {
    return (code >= 0x1F3FB && code <= 0x1F3FF) || (code >= 0xE0020 && code <= 0xE007F);
}

bool IsAtGap(char32_t before) {
    return IsBreakingSpace(before) || before == U'-' || before == U'—';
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

bool CanBreakBetween(char32_t before, char32_t after) {
    if (IsBreakingSpace(after)) return false;
    if (!IsAtGap(before) && !IsJapanese(before) && !IsJapanese(after)) return false;
    return !Has(NEVER_STARTS_A_LINE, after) && !Has(NEVER_ENDS_A_LINE, before);
}

bool IsJapaneseBreak(char32_t before, char32_t after) {
    return !IsAtGap(before) && (IsJapanese(before) || IsJapanese(after));
}

} // namespace pimlet
