/*
 * Checks the chat's text rules without building an engine: cleaning messages and names, password
 * limits, rate limiting, command recall, help formatting and the player search. Most tests feed a
 * table or a short sequence to one function and compare exact results. RateLimitState and
 * CommandHistory keep state between calls, so the order of calls in their tests is part of what is
 * checked.
 */
#include <gmock/gmock.h>

#include "chat/admin/chat_sessions.h"
#include "chat/chat_text.h"
#include "chat/commands/chat_help.h"
#include "chat/commands/command_history.h"
#include "chat/commands/housing_commands.h"
#include "chat/rate_limit_state.h"

namespace pimlet {
namespace {

using namespace testing;

TEST(ChatText, SeparatorsBecomeSingleSpaces) {
    // Invisible and control characters count as separators just like spaces: a run of them becomes
    // one space, and those at either end vanish. A byte that is not valid UTF-8 turns into the
    // replacement character instead of spoiling the text.
    const std::pair<const char*, const char*> cases[] = {
        {" \u200Bhello\t\nworld\uFEFF", "hello world"},
        {"a\u202Eb\u3000\u0085c\x7F", "a b c"},
        {"\u200B \u2060", ""},
        {"やあ 😀", "やあ 😀"},
        {"broken \xFF", "broken \uFFFD"},
        // A joiner inside an emoji sequence keeps the family and the flag whole; one elsewhere still goes.
        {"👨\u200D👩\u200D👧 🏳️\u200D🌈 👩🏽\u200D🚒",
         "👨\u200D👩\u200D👧 🏳️\u200D🌈 👩🏽\u200D🚒"},
        {"a\u200Db 😀\u200D x\u200D😀", "a b 😀 x 😀"},
    };
    for (const auto& [typed, clean] : cases) EXPECT_EQ(ChatText::SanitizeMessage(typed), clean);
}

TEST(ChatSessions, APasswordThatChatWouldChangeIsCaught) {
    // A password must come through chat unchanged, so doubled, leading or trailing spaces and tabs
    // rule it out. 243 letters still fit and 244 do not.
    const std::pair<std::string, bool> cases[] = {
        {"open sesame", true}, {"ключ-😀", true},     {"open  sesame", false},       {" open", false},
        {"open ", false},      {"tab\there", false}, {std::string(243, 'x'), true}, {std::string(244, 'x'), false},
    };
    for (const auto& [password, typable] : cases)
        EXPECT_EQ(ChatSessions::CanBeTypedInChat(password), typable) << password;
}

TEST(ChatText, UserNamesAreShortPlainAndNeverEmpty) {
    const std::string letters(23, 'a');
    // The limit is 24: 23 letters leave room for "b" but not for an emoji, which is dropped whole
    // and not split. In the last case the cut leaves a trailing space, which is trimmed too. A
    // name with nothing left becomes "Pimlet".
    const std::pair<std::string, std::string> cases[] = {
        {"<Bob\\>", "Bob"},       {"< >\u200B", "Pimlet"},   {letters + "bcd", letters + "b"},
        {letters + "😀", letters}, {letters + " z", letters},
    };
    for (const auto& [typed, name] : cases) EXPECT_EQ(ChatText::SanitizeUserName(typed), name);
}

TEST(RateLimit, AllowsFiveAtOnceThenOneASecondAndSavesUpNoMore) {
    RateLimitState limit;
    const auto acceptedAt = [&](double now) {
        int accepted = 0;
        for (int i = 0; i < 10; ++i) accepted += limit.TryConsume(now);
        return accepted;
    };
    EXPECT_EQ(acceptedAt(100), 5);
    // Half a second has earned only half a try. The ten refusals must not use it up, or there
    // would be none to accept at 101.
    EXPECT_EQ(acceptedAt(100.5), 0);
    EXPECT_EQ(acceptedAt(101), 1);
    // 399 seconds of waiting still give only five, the size of the burst.
    EXPECT_EQ(acceptedAt(500), 5);
}

TEST(CommandHistory, RecallsDistinctCommandsAndTheDraftButNeverALogin) {
    CommandHistory history;
    // The repeated "/a" moves to the newest place, leaving "/b" and then "/a". Logins are skipped
    // despite the space or capitals, so that passwords cannot be recalled.
    for (const char* line : {"/a", "/b", "/a", "/login secret", "/ LOGIN secret"}) history.RememberCommand(line);

    // -1 steps towards newer lines and 1 towards older ones. Past either end the result is empty
    // and the place is kept; stepping back from the newest command returns the draft.
    EXPECT_EQ(history.RecallCommand(-1, "draft"), std::nullopt);
    EXPECT_EQ(history.RecallCommand(1, "draft"), "/a");
    EXPECT_EQ(history.RecallCommand(1, "/a"), "/b");
    EXPECT_EQ(history.RecallCommand(1, "/b"), std::nullopt);
    EXPECT_EQ(history.RecallCommand(-1, "/b"), "/a");
    EXPECT_EQ(history.RecallCommand(-1, "/a"), "draft");

    // Two commands plus 29 make 31. Only 30 are kept, so "/b" is dropped and "/a" becomes the
    // oldest.
    for (int i = 0; i < 29; ++i) history.RememberCommand("/" + std::to_string(i));
    std::string oldest;
    while (const auto line = history.RecallCommand(1, "")) oldest = *line;
    EXPECT_EQ(oldest, "/a");
}

TEST(ChatHelp, FormatsForTheConsoleAndForTheChat) {
    const ChatHelp::Section section{"Houses", {{"house <id>", "Shows"}, {"house list", "Lists"}, {"mail", "Counts"}}};
    // Both house entries share their first word, so the index names the command once.
    EXPECT_EQ(ChatHelp::IndexLine(section, "/", false), "  Houses: /house, /mail");
    EXPECT_EQ(ChatHelp::FormatEntry(section.Entries[0], "", false), "  house <id> - Shows");
    // The noparse tags make "<id>" appear as written instead of being read as rich text markup.
    EXPECT_EQ(ChatHelp::FormatEntry(section.Entries[0], "/", true),
              "<b><color=#FFD36B>/<noparse>house</noparse></color></b> <color=#9EC3E6><noparse><id></noparse></color>\n"
              "<indent=1.2em><size=88%><color=#C8C8C8><noparse>Shows</noparse></color></size></indent>");
}

TEST(Where, PrefersTheClosestMatchAndListsThoseIndoors) {
    std::vector<HousingCommands::Player> players{{"sal", true, {true, "A1", "At home"}},
                                                 {"Alan", false, {true, "B2", "At Bo's"}},
                                                 {"Al", false, {false, "", "Out"}}};
    // Brackets and case are ignored, and an exact name beats longer ones, so Alan and sal are left
    // out.
    EXPECT_EQ(HousingCommands::Search(players, "<al>"), "Al: Out");
    // Names that start with the text come before those that merely contain it, so sal is missing
    // here. No name starts with "l", so the next search falls back to all three.
    EXPECT_EQ(HousingCommands::Search(players, "a"), "2 players match \"a\":\n  Al: Out\n  Alan: At Bo's");
    EXPECT_EQ(HousingCommands::Search(players, "l"),
              "3 players match \"l\":\n  Al: Out\n  Alan: At Bo's\n  You: At home");
    EXPECT_THAT(HousingCommands::Search(players, "zz"), StartsWith("Nobody named \"zz\""));
    EXPECT_EQ(HousingCommands::Search(players, ""), "Indoors (2 of 3):\n  sal - At home\n  Alan - At Bo's");

    // 18 copies are added, which puts 20 of the 21 players indoors. The list stops after 15 and
    // counts the other 5.
    players.resize(21, {"Twin", false, {true, "C3", "Upstairs"}});
    EXPECT_THAT(HousingCommands::Search(players, ""),
                EndsWith("Upstairs\n  ...and 5 more. Type /where <name> to find someone."));
    EXPECT_THAT(HousingCommands::Search(players, "tw"), AllOf(StartsWith("18 players match"), EndsWith("Twin, ...")));
}

} // namespace
} // namespace pimlet
