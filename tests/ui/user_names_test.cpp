/*
 * Checks which characters the name field accepts at a given caret position.
 */
#include "ui/front_end/user_names.h"

#include <gtest/gtest.h>

namespace pimlet {
namespace {

TEST(UserNames, OnlyPlainLettersDigitsKanaKanjiAndSingleInnerSpacesCanBeTyped) {
    // The limit is 16 characters, not bytes: fifteen kana still take one more. A space is refused
    // at the front or beside another space, but allowed at the end, where a letter may follow.
    const struct {
        std::string_view text;
        size_t caret;
        char32_t typed;
        bool allowed;
    } cases[] = {
        {"", 0, U'7', true},
        {"", 0, U'ぴ', true},
        {"", 0, U'剣', true},
        {"Ann", 3, U' ', true},
        {"Ann", 0, U' ', false},
        {"A n", 2, U' ', false},
        {"A n", 1, U' ', false},
        {"Zo", 2, U'é', false},
        {"Ann", 3, U'-', false},
        {"Ann", 3, U'<', false},
        {"あいうえおかきくけこさしすせそ", 0, U'ア', true},
        {"sixteen letters!", 0, U'a', false},
    };
    for (const auto& [text, caret, typed, allowed] : cases) {
        EXPECT_EQ(UserNameInputValidator::Validate(text, caret, typed), allowed) << text << " at " << caret;
    }
}

} // namespace
} // namespace pimlet
