/*
 * Checks two ways of limiting a letter's text: `SanitizeLetter` cleans and cuts a whole letter,
 * while `LimitLetterLines` just turns surplus line breaks into spaces.
 */
#include "mail/letter_text.h"

#include <gtest/gtest.h>

namespace pimlet {
namespace {

using namespace LetterText;

std::string Times(int count, std::string_view text) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

TEST(LetterText, CleansWhatWasTyped) {
    // A tab vanishes without leaving a space, a lone `\r` becomes a line break, and a joiner
    // survives between emoji but not between letters.
    const std::pair<std::string, std::string> cases[] = {
        {" \n\t\r\n\u200B\uFEFF\x01\n", ""},
        {"\n\n  Dear\tBob,  \r\n\r\n \n\nhello\r  indented\n\n", "DearBob,\n\nhello\n  indented"},
        {"a\u200Bb <b>\\\\</b>\u3000", "ab <b>\\\\</b>"},
        {"broken \xFF", "broken \uFFFD"},
        {"👨\u200D👩\u200D👧 🏳️\u200D🌈 a\u200Db",
         "👨\u200D👩\u200D👧 🏳️\u200D🌈 ab"}, // a family stays whole
    };
    for (const auto& [typed, body] : cases) EXPECT_EQ(SanitizeLetter(typed), body);
}

TEST(LetterText, IsCutBetweenCharacters) {
    EXPECT_EQ(SanitizeLetter(Times(1501, "あ")), Times(1500, "あ"));
    // The limit is 1500 units, of which あ takes one and 😀 two. 1498 + 2 fills it, so `y` goes;
    // with a space before it the emoji no longer fits, and the bared space is trimmed too.
    EXPECT_EQ(SanitizeLetter(Times(1498, "x") + "😀y"), Times(1498, "x") + "😀");
    EXPECT_EQ(SanitizeLetter(Times(1498, "x") + " 😀"), Times(1498, "x"));
}

TEST(LetterText, TheServerMayStartALineAgainAfterAJoinButTheEditorDoesNot) {
    const std::string lines = Times(98, "x\n") + "99th";
    EXPECT_EQ(SanitizeLetter(lines + "\n\n\na\nb\nc"), lines + " a\nb c");
    EXPECT_EQ(LimitLetterLines(lines + "\n\n\na\nb\nc"), lines + "   a b c");
}

TEST(LetterText, TheEditorLeavesBlankLinesAtBothEndsAlone) {
    const std::string full = "\n \n" + Times(99, "x\n") + "100th";
    EXPECT_EQ(LimitLetterLines(full + "\n\n"), full + "\n\n");
    EXPECT_EQ(LimitLetterLines(full + "\n\t\nmore\n"), full + " \t more\n");
    // A lone `\r` is no line break to the editor, so 150 of them stay.
    EXPECT_EQ(LimitLetterLines(Times(150, "x\r")), Times(150, "x\r"));
}

} // namespace
} // namespace pimlet
