/*
 * Checks typed characters one at a time against length, spacing and script, and draws default
 * names at random.
 */
#include "ui/front_end/user_names.h"

#include "engine/base/random.h"
#include "engine/base/text.h"

namespace pimlet {
namespace {

// Ends the search if the same name keeps coming up. The commonest name fills 3 of the 18 entries,
// so a few redraws nearly always suffice.
constexpr int MAX_REDRAWS = 20;

// A name that stands more than once is drawn more often.
constexpr const char* DEFAULT_USERNAMES[] = {
    "Korrin Pimlet",   "Korrin Pimlet", "Korrin Pimlet", "Pimlet",    "Pimlet", "Sword Enjoyer",
    "Sword Enjoyer",   "Sword",         "Sword",         "Senpai",    "Shonen", "Apron Boy",
    "Backflip Expert", "Jellybean",     "Nap Captain",   "Tuft Luck", "Mochi",  "Sir Wobble",
};

constexpr std::pair<char32_t, char32_t> ALLOWED_RANGES[] = {
    {'A', 'Z'},       {'a', 'z'}, {'0', '9'}, {0x3041, 0x3096}, // hiragana
    {0x30A1, 0x30FA},                                           // katakana
    {0x4E00, 0x9FAF},                                           // kanji
};

} // namespace

bool UserNameInputValidator::Validate(std::string_view text, size_t caret, char32_t typed) {
    // Each allowed character is one UTF-16 unit, so a text of 15 can reach the limit but not pass
    // it.
    if (Utf16Length(text) >= MAX_LENGTH) return false;
    // No space may lead or touch another: in "Sir Wobble", carets 3 and 4 both refuse one.
    if (typed == ' ') return caret > 0 && text[caret - 1] != ' ' && !text.substr(caret).starts_with(' ');
    return std::ranges::any_of(ALLOWED_RANGES,
                               [&](auto range) { return typed >= range.first && typed <= range.second; });
}

std::string RandomUserName(std::string_view otherThan) {
    std::string name = Random::Shared().Pick(DEFAULT_USERNAMES);
    for (int redraws = 0; name == otherThan && redraws < MAX_REDRAWS; ++redraws) {
        name = Random::Shared().Pick(DEFAULT_USERNAMES);
    }
    return name;
}

} // namespace pimlet
