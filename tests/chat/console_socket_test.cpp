/*
 * Drives an admin console listener over a real socket file in the test engine's save folder, with
 * clients living in the same process. Lines reach the handler through Poll, so a test sends, polls
 * and then compares the whole text that each client has received. The fixture's handler answers at
 * once, or keeps the replier so that a test can answer in a later frame. Idle time follows the
 * engine's clock, which a test moves by hand. The AdminRules tests at the end need no socket and
 * check plain functions for durations, name matching and group placement.
 */
#include "chat/admin/console_socket.h"

#include <gmock/gmock.h>

#include "chat/admin/commands/teleport_commands.h"
#include "chat/admin/player_lookup.h"
#include "support/console_client.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using namespace testing;
namespace fs = std::filesystem;

const std::string GREETING = "=== Game Server Admin Console ===\nType 'help' for available commands.\n\n";

struct AdminConsole : Test {
    void Poll(int times = 3) {
        while (times-- > 0) {
            console.Poll([this](const std::string& line, const ConsoleSocket::Replier& reply) {
                // Empty lines leave no trace, so the transcripts do not depend on whether "\r\n"
                // ends one line or two.
                if (line.empty()) return;
                lines.push_back(line);
                // The copy of the replier outlives this callback, which is what lets a test answer
                // after further polls.
                if (line == "later") return kept.push_back(reply);
                reply(line == "lots" ? std::string(100'000, 'x') : "got " + line);
            });
        }
    }

    // The order of these members matters: path is built from engine's folder, and on destruction
    // the kept repliers go before the console, and the console before the engine.
    TestEngine engine;
    fs::path path = engine.saves.Path() / "console.sock";
    ConsoleSocket console;
    std::vector<std::string> lines;
    std::vector<ConsoleSocket::Replier> kept;
};

TEST_F(AdminConsole, EachConsoleGetsItsOwnRepliesEvenAfterItsInputEnds) {
    ASSERT_TRUE(console.Open(path));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ConsoleClient piped(path), typing(path);
    // Mixes the line ends "\r\n" and "\r" with spaces to trim. "three" has no line end at all and
    // counts as a line because the input ends, while "fi" below stays unanswered because more may
    // follow.
    piped.Send(" one \r\ntwo\rthree");
    piped.EndInput();
    typing.Send("four\nfi");
    Poll();
    EXPECT_EQ(piped.Received(), GREETING + "got one\ngot two\ngot three\n");
    EXPECT_TRUE(piped.IsClosed());
    EXPECT_EQ(typing.Received(), GREETING + "got four\n");
    EXPECT_FALSE(typing.IsClosed());
}

// A command that answers in a later frame, as a restart does once its program has answered.
TEST_F(AdminConsole, APipedConsoleWaitsForAnAnswerThatComesLater) {
    ASSERT_TRUE(console.Open(path));
    ConsoleClient piped(path);
    // An optional, so that the client can be destroyed in the middle of the test.
    std::optional<ConsoleClient> gone(std::in_place, path);
    piped.Send("later\nnow\n");
    piped.EndInput();
    gone->Send("later\n");
    Poll();
    // The second command's answer overtakes the first's, and the connection stays open because one
    // answer is still owed.
    EXPECT_EQ(piped.Received(), GREETING + "got now\n");
    EXPECT_FALSE(piped.IsClosed());

    // One kept replier now belongs to a console that has left; calling it below must do no harm.
    gone.reset();
    Poll();
    for (const auto& reply : kept) reply("done");
    kept.clear();
    Poll();
    EXPECT_EQ(piped.Received(), GREETING + "got now\ndone\n");
    EXPECT_TRUE(piped.IsClosed());
}

TEST_F(AdminConsole, OneThatVanishesRamblesOrStopsReadingHarmsNobody) {
    ASSERT_TRUE(console.Open(path));
    // The temporary client is gone before the first poll, yet its line must still reach the
    // handler.
    ConsoleClient(path).Send("farewell\n");
    ConsoleClient endless(path), deaf(path), polite(path);
    // No line end ever comes, so the unfinished line outgrows the limit.
    endless.Send(std::string(2 * ConsoleSocket::MAX_LINE_SIZE, 'a'));
    // Asks for about 6 MB of answers (60 times 100,000 bytes) and reads none of them.
    for (int i = 0; i < 60; ++i) deaf.Send("lots\n");
    polite.Send("status\n");
    Poll(20);
    EXPECT_EQ(lines.front(), "farewell");
    EXPECT_TRUE(endless.IsClosed() && deaf.IsClosed());
    EXPECT_EQ(polite.Received(), GREETING + "got status\n");
    EXPECT_EQ(engine.TakeLog(LogLevel::Warning).size(), 2u);
}

TEST_F(AdminConsole, ForgottenSessionsNeverLockTheOperatorOut) {
    ASSERT_TRUE(console.Open(path));
    std::vector<std::unique_ptr<ConsoleClient>> forgotten;
    // One console a second: the first connects at 0 s and the second at 1 s, and the clock stands
    // at 32 s after the loop.
    for (size_t index = 0; index < ConsoleSocket::MAX_CLIENTS; ++index) {
        forgotten.push_back(std::make_unique<ConsoleClient>(path));
        Poll(1);
        engine.Advance(1);
    }
    // The first one is still in use; the second has been idle longest.
    forgotten.front()->Send("still here\n");
    // Counts as activity of the first console at 32 s, so the second, silent since 1 s, is now
    // idle longest at 31 s.
    Poll(1);
    for (int operators = 0; operators < 10; ++operators) {
        ConsoleClient late(path);
        late.Send("status\n");
        Poll();
        EXPECT_EQ(late.Received(), GREETING + "got status\n");
    }
    EXPECT_FALSE(forgotten.front()->IsClosed());
    // The closed session is told why, after the greeting that it got on connecting.
    EXPECT_EQ(forgotten[1]->Received(),
              GREETING + "Closed: the console is full, and this session had been idle longest.\n");
    EXPECT_TRUE(forgotten[1]->IsClosed());
    EXPECT_FALSE(forgotten.back()->IsClosed());
    EXPECT_THAT(engine.TakeLog(LogLevel::Warning),
                Contains(HasSubstr("The console is full (32 sessions): closed the one idle longest (31 s)")));
}

TEST_F(AdminConsole, OnlyAnAbandonedSocketIsReplacedAndOnlyOnesOwnRemoved) {
    // An ordinary file at the path must make Open fail and keep its content.
    engine.saves.Write("console.sock", "precious");
    EXPECT_FALSE(console.Open(path));
    EXPECT_EQ(engine.saves.Read("console.sock"), "precious");
    fs::remove(path);

    // A second name for a socket outlives its listener, as the file of a server that crashed does.
    const fs::path crashed = engine.saves.Path() / "crashed.sock";
    ASSERT_TRUE(console.Open(crashed));
    fs::create_hard_link(crashed, path);
    // Removes only the name that was opened. The hard link stays behind as a socket file without a
    // listener, which the next Open may replace.
    console.Close();
    ASSERT_TRUE(console.Open(path));

    // The temporary fails because the first console is listening, and its destruction must not
    // remove a file that it does not own.
    EXPECT_FALSE(ConsoleSocket().Open(path));
    EXPECT_TRUE(fs::exists(path));
    const std::string failed = "[CMD] Failed to start socket listener on " + path.string() + ": it ";
    EXPECT_THAT(engine.TakeErrors(),
                ElementsAre(HasSubstr(failed + "exists and is not a socket"), HasSubstr(failed + "is in use")));
    console.Close();
    EXPECT_FALSE(fs::exists(path));
}

// The server runs on without a console, and the operator reads which path to mend.
TEST_F(AdminConsole, OneThatCannotOpenNamesItsPath) {
    engine.saves.Write("file", "");
    // The first two reasons are the system's own texts. The third path is longer than a Unix
    // socket address can hold, which is about a hundred bytes.
    const std::pair<fs::path, std::string> cases[] = {
        {engine.saves.Path() / "missing/console.sock", "No such file or directory"},
        {engine.saves.Path() / "file/console.sock", "Not a directory"},
        {engine.saves.Path() / std::string(120, 'x'), "the path is empty or too long for a socket"},
    };
    for (const auto& [where, why] : cases) {
        EXPECT_FALSE(console.Open(where));
        EXPECT_THAT(engine.TakeErrors(),
                    ElementsAre(fmt::format("[CMD] Failed to start socket listener on {}: {}", where.string(), why)));
    }
}

TEST(AdminRules, DurationsRoundUpToWholeSeconds) {
    // 59.5 rounds up to 60 and so reads as a minute. A remainder is shown after the minutes, as in
    // 125 = 2 * 60 + 5, and left out when it is zero, as in 300.
    const std::pair<double, const char*> cases[] = {
        {0, "0 seconds"},      {0.2, "1 second"},      {0.1f * 60, "6 seconds"}, {59.5, "1 minute"},
        {90, "1 minute 30 s"}, {125, "2 minutes 5 s"}, {300, "5 minutes"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatDuration(seconds), text);
}

TEST(AdminRules, NamesMatchWhateverTheCaseAccentWidthOrKana) {
    EXPECT_TRUE(NameContains("Éloïse", "ELOI"));
    EXPECT_TRUE(NameContains("Ｂｏｂ", "bob"));
    EXPECT_TRUE(NameContains("ｻｸﾗもち", "さくらモチ"));
    // The second argument is the part looked for, so a longer one cannot match.
    EXPECT_FALSE(NameContains("Bob", "Bobby"));
}

TEST(AdminRules, AGroupStandsInRingsThatStartBehindTheSpot) {
    // Rings lie 0.8 apart and hold as many places as fit at that spacing: 6, 12, 18 and then 25,
    // since 2 * pi * 3.2 / 0.8 is 25.1. Hence the starts 1, 7, 19, 37 and 62.
    const std::pair<int, float> firstOfEachRing[] = {{0, 0},      {1, -0.8f},  {7, -1.6f},
                                                     {19, -2.4f}, {37, -3.2f}, {62, -4}};
    for (const auto& [slot, z] : firstOfEachRing) {
        EXPECT_LT(glm::distance(TeleportCommands::GetGroupTeleportOffset(slot), Vec3(0, 0, z)), 1e-4) << slot;
    }
    // Slot 4 is halfway round the first ring of six, opposite slot 1, and so in front.
    EXPECT_NEAR(TeleportCommands::GetGroupTeleportOffset(4).z, 0.8, 1e-4);
}

} // namespace
} // namespace pimlet
