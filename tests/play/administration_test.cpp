/*
 * Plays the administrator's commands against a running town. They go in by two ways: a player's
 * chat, where the answer is read from the chat log, and the server's console, whose reply comes
 * back as text. In chat a connection must log in before the admin commands work. The effects are
 * then looked for where they show: in positions, on screen, in other players' chat and in the
 * server's log. Confirmations, lockouts and countdowns run in real time, so many of the waits are
 * part of what is tested.
 */
#include <gmock/gmock.h>

#include "play/fixture/console.h"

namespace pimlet::play {
namespace {

using namespace testing;

// What the line adds to the player's chat log. It waits out the chat's rate limit too.
std::string AnswerTo(const Player& player, const std::string& line) {
    // The length beforehand marks where the answer begins. An empty result means that nothing at
    // all was added within the second, which is how the tests recognise a command that is ignored
    // in silence.
    const size_t before = player.Do("chat-log").size();
    player.Say(line);
    player.Wait(1);
    const Lines log = player.Do("chat-log");
    return Join(std::span(log).subspan(before), "\n");
}

// A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
// without admin rights and its later checks fail too.
void LogIn(const Player& player) {
    ASSERT_THAT(AnswerTo(player, std::string("/login ") + Town::ADMIN_PASSWORD),
                EndsWith("Admin access granted. Type '/help' for commands."));
}

TEST(Administration, ThePlayerListKeepsTheIdOfALongName) {
    Town town;
    // Wide letters make the name too long for its place in the list. It is cut with an ellipsis,
    // but the "(0)" after it must survive, because commands take that number.
    const Player ann = town.PlayOffline("Wwwwwwwwwwwwwwwwwwwwwwww");
    LogIn(ann);
    // The key stays down, so the list is still open when its texts are read and the picture is
    // taken.
    ann.Do("down Tab");
    ann.WaitFor("Players (1)");
    EXPECT_THAT(ann.Do("texts overlay"), Contains(AllOf(StartsWith("Wwww"), EndsWith("…(0)"))));
    ann.Photograph("player_list_of_an_admin");
}

TEST(Administration, OnlyTheRightPasswordGrantsCommandsAndOnlyForThatConnection) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob");
    town.Wait(1);
    // Without admin rights a command gets no answer, and neither does a wrong password. A lone
    // slash is no command and is spoken as ordinary chat.
    EXPECT_EQ(AnswerTo(ann, "/kick 1"), "");
    EXPECT_EQ(AnswerTo(ann, "/login guesswork"), "");
    EXPECT_EQ(AnswerTo(ann, "/"), "Ann: /");
    EXPECT_THAT(AnswerTo(ann, "/roll 20"), ContainsRegex("Ann.* [0-9]+.*20"));
    // The second roll comes about a second after the first, which is still too soon.
    EXPECT_THAT(AnswerTo(ann, "/roll"), EndsWith("Wait a moment before rolling again."));
    EXPECT_THAT(AnswerTo(ann, "/roll 1"), EndsWith("Usage: /roll [max]  (max from 2 to 1000000, 100 by default)"));
    EXPECT_THAT(AnswerTo(ann, "/me waves twice"), HasSubstr("Ann waves twice"));

    LogIn(ann);
    EXPECT_THAT(AnswerTo(ann, "/help"), HasSubstr("Admin commands"));
    ann.Press("Enter");
    ann.Wait(0.5);
    ann.Photograph("admin_help");
    ann.Press("Escape");
    // Neither the command's case nor the name's matters.
    EXPECT_THAT(AnswerTo(ann, "/WHOIS ann"), HasSubstr("  Admin       : yes"));
    // The first request only warns. It takes the same words again within 15 s to carry it out, so
    // the town runs on here.
    EXPECT_THAT(AnswerTo(ann, "/quit"),
                EndsWith("all 2 connected player(s). Type '/quit' again within 15 s to confirm."));
    // This too adds nothing to the chat, so flight is proved by height: two seconds after Space is
    // released Ann is still above 5. Bob's client is asked, which shows that others see her fly.
    EXPECT_EQ(AnswerTo(ann, "/supersaiyan"), "");
    ann.Hold("Space", 1);
    ann.Wait(2);
    EXPECT_GT(bob.PimletAt("Ann").y, 5);
    // What was typed after /login must stay out of the server's log, whether it was right or
    // wrong, and Bob must not see the login in his chat.
    EXPECT_THAT(town.Server().Log(), AllOf(Not(HasSubstr("guesswork")), Not(HasSubstr(Town::ADMIN_PASSWORD))));
    EXPECT_THAT(Join(bob.Do("chat-log"), "\n"), Not(HasSubstr("login")));

    // The same program joins again after the kick, so what is gone afterwards belonged to the
    // connection: the admin commands and the flight. The player's own commands, such as /roll,
    // remain.
    Console(town, "kick 0");
    ann.WaitFor("Kicked");
    ann.Wait(1);
    ann.Click("OK");
    ann.Do("join");
    EXPECT_EQ(AnswerTo(ann, "/status"), "");
    EXPECT_THAT(AnswerTo(ann, "/help"), AllOf(HasSubstr("/roll"), Not(HasSubstr("Admin commands"))));
    ann.Hold("Space", 1);
    ann.Wait(2);
    EXPECT_LT(ann.PimletAt().y, 1) << "flight ended with the connection";
}

// The program is started first, and the answer comes a frame later: the chat still brings it.
TEST(Administration, AnAdministratorInTheChatHearsThatTheRestartGoesAhead) {
    Town town;
    const Player ann = town.Join("Ann");
    LogIn(ann);
    EXPECT_THAT(AnswerTo(ann, "/restart 20"), EndsWith("Type '/restart 20' again within 15 s to confirm."));
    EXPECT_THAT(AnswerTo(ann, "/restart 20"), AllOf(StartsWith("[System] Server restarting with tick rate 20 Hz...\n"),
                                                    EndsWith("The server is restarting. See you again in a moment!")));
    ann.Photograph("restart_from_chat");
}

// A lockout holds whatever connection, and through a restart, and is told to a locked-out address whatever password
// it types. The log counts an address's lines, not each connection's.
TEST(Administration, WrongPasswordsLockTheAddressOutWhateverTheConnectionAndARestart) {
    Town town;
    Player bob = town.Join("Bob");
    // All six guesses are met with silence, the last one included. The lockout shows only at the
    // next attempt, which already comes over a new connection.
    for (int guess = 1; guess <= 6; ++guess) EXPECT_EQ(AnswerTo(bob, fmt::format("/login guess{}", guess)), "");
    bob.Quit();
    bob = town.Join("Bob");
    EXPECT_THAT(AnswerTo(bob, std::string("/login ") + Town::ADMIN_PASSWORD),
                MatchesRegex(R"(.*Locked out: try again in [0-9]+ s)"))
        << "not even the right one, for now";
    EXPECT_THAT(AnswerTo(bob, "/login guess7"), MatchesRegex(R"(.*Locked out: try again in [0-9]+ s)"));
    EXPECT_TRUE(town.Server().HasLogged("127.0.0.1 is locked out for 30 seconds."));
    EXPECT_TRUE(town.Server().HasLogged("tried an admin login while 127.0.0.1 is locked out"));

    bob.Quit();
    town.Server().Quit();
    town.StartServer();
    std::vector<Player> household;
    for (const char* name : {"Bob", "Cat", "Dan", "Eve", "Fay", "Gus"}) household.push_back(town.Join(name));
    // They are sent without waiting for answers, so that the six attempts from one address fall
    // close together. AnswerTo would put a second between them and the log would have little to
    // gather.
    for (const Player& player : household) player.Say(std::string("/login ") + Town::ADMIN_PASSWORD);
    // Leaves time for the answers and for the one-second window to close, after which the log
    // counts the attempts it held back.
    town.Wait(1.5);
    for (const Player& player : household) {
        EXPECT_THAT(Join(player.Do("chat-log"), "\n"), HasSubstr("Locked out: try again in")) << "after the restart";
    }
    EXPECT_LT(town.Server().TimesLogged("tried an admin login while 127.0.0.1 is locked out"), household.size())
        << "a line for the address, and then one that counts the others";
    EXPECT_TRUE(town.Server().HasLogged("more like this from 127.0.0.1 within 1 s"));

    // Even if the 30 s were counted afresh from the restart, they are over by now, and the right
    // password works again.
    town.Wait(30);
    LogIn(household.front());
}

TEST(Administration, TeleportsMovePlayersToPlacesEachOtherAndSavedSpots) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob");
    LogIn(ann);
    // Kept to compare with where /tploc brings her back to. The location's name is stored in lower
    // case, as the reply shows.
    const Vec3 start = ann.PimletAt();
    EXPECT_THAT(AnswerTo(ann, "/saveloc Main Square"), HasSubstr("OK: Location 'main square' saved at ("));

    const Lines places = Split(Console(town, "tpplace"), '\n');
    // One heading and ten places.
    ASSERT_EQ(places.size(), 11u);
    for (int index = 0; index < 10; ++index) {
        // Skips the heading, then cuts the five characters in front of the name. What is left must
        // match both the reply and the name of an object under "Administration", whose position is
        // the target.
        const std::string place = places[index + 1].substr(5);
        EXPECT_EQ(Console(town, fmt::format("tpplace {} 1", index)), "OK: Teleported Bob(1) to " + place + ".");
        town.Wait(2);
        EXPECT_LT(glm::distance(bob.PimletAt(), bob.Where("Administration/" + place)), 0.3f) << place;
        bob.Photograph(fmt::format("teleport_place_{}", index));
    }

    EXPECT_THAT(AnswerTo(ann, "/tp 1"), EndsWith("OK: Teleported Ann(0) to Bob(1)."));
    EXPECT_LT(glm::distance(ann.PimletAt(), bob.PimletAt()), 2);
    // No radius is given, so 5 m is used. Bob is counted because Ann was teleported to within 2 m
    // of him just before.
    EXPECT_THAT(AnswerTo(ann, "/tpgroup 4"), EndsWith("OK: Teleported 2 player(s) within 5 m to Football pitch."));
    EXPECT_LT(glm::distance(bob.PimletAt(), bob.Where("Administration/Football pitch")), 2);
    EXPECT_THAT(AnswerTo(ann, "/tploc main square"), EndsWith("OK: Teleported Ann(0) to 'main square'."));
    EXPECT_LT(glm::distance(ann.PimletAt(), start), 0.1f);
    EXPECT_THAT(AnswerTo(ann, "/tphere 1"), EndsWith("OK: Teleported Bob(1) to you."));

    EXPECT_THAT(AnswerTo(ann, "/bots 8 --dance"), EndsWith("OK: 8 bots dancing in sync in a square around you."));
    ann.Wait(3);
    ann.Photograph("dancing_bots");
    // The eight bots stand within the radius too, but no connection owns them, so they are
    // reported as skipped and only Ann and Bob move.
    EXPECT_THAT(AnswerTo(ann, "/tpgroup 0 12.5"),
                EndsWith("2 player(s) within 12.5 m to Town square (8 skipped: no active owner connection)."));
}

TEST(Administration, TheConsoleAnswersToTheLetter) {
    Town town;
    EXPECT_EQ(Console(town, "list"), "No players connected.");
    const Player zoe = town.Join("Zoe"), zed = town.Join("big zed");
    // Matching ignores accents as well as case: "ZOE" in the table below and "zoe" further down
    // both find "Zoë".
    Console(town, "rename 0 Zoë");
    // The console has no character of its own. "tp 1" would have to move the sender and gets this
    // reply, while "tp 1 1" names both players and fails for another reason.
    const std::string chatOnly = "This command targets your own character and can only be used from in-game chat.";
    const std::string usage = "Usage: restart [tickrate] [in <minutes>] | restart cancel — ";
    // "nan" parses as a number but compares false with both limits, so it needs to be refused as
    // well. "20 5" lacks the word "in".
    const std::string delayUsage = usage + "delay from 0.1 to 180 minutes (e.g. 'restart in 5', 'restart 20 in 0.5')";
    // The rows run in order in one town, and later ones build on earlier ones: "rename zed" is why
    // the achievements go to "Big Cat(1)", and 90 minutes of play time become the 90 points that
    // whois shows at the end. In "race1, 15, moon 1" the first two are the same achievement, so
    // three entries unlock 2.
    const std::pair<std::string, std::string> exchanges[] = {
        {"  \r\n", ""},
        {"ROLL 5", "Unknown command: 'roll'. Type 'help' for a list of commands."},
        {"list ZOE", "Players matching \"ZOE\" (1):\n- Zoë(0)"},
        {"whois z", "2 players match \"z\", use the ID:\n- big zed(1)\n- Zoë(0)"},
        {"whois 7", "No player with ID or name \"7\". Use 'list' to see connected players."},
        {"kick abc", "Invalid client ID — must be a number. Use 'list' to see IDs."},
        {"rename 0 a<b", "Invalid name: 1 to 24 characters, no < > \\"},
        {"rename zed  Big   Cat",
         "OK: big zed(1) is now Big Cat. Their own save keeps the old name: it comes back if they reconnect."},
        {"setplaytime 0 30001",
         "Usage: setplaytime <clientId|part of a name> <minutes>  (0 to 30000, 1 point per minute)"},
        {"setplaytime 0 90", "OK: Zoë(0) play time set to 90 min. Their points follow in a moment."},
        {"tp 1", chatOnly},
        {"tp 1 1", "Source and destination are the same player — nothing to do."},
        {"tpplace 10 0", "Invalid place '10'. Use 'tpplace' to list the 10 places."},
        {"tploc here 0", "No location 'here'. 'tploc' lists them."},
        {"supersaiyan noclip", chatOnly},
        {"supersaiyan off all", "Super Saiyan: all players."},
        {"event Picnic", "Unknown event 'picnic'. Available: concert, train."},
        {"props 1 DUCK", "OK: 1 player(s) turned into Rubber duck."},
        {"props",
         "/prop is ON, 1 player(s) disguised. Usage: props on|off, props all [prop|off], props <clientId> [prop|off]"},
        {"props all pimlet", "OK: 2 player(s) turned back into Pimlets."},
        {"bots 0", "OK: 0 bots (50% spamming emotes, new ones around the spawn)."},
        {"bots 70 101", "emote% must be between 0 and 100."},
        {"bots 100000",
         "OK: 900 bots (50% spamming emotes, new ones around the spawn). That is the most that one server carries."},
        {"bots 3 0", "OK: 3 bots (0% spamming emotes, new ones around the spawn)."},
        {"list Bot", "No player name contains \"Bot\"."},
        {"achievement unlock 35 0", "Invalid achievement index 35 (0-34). Use 'achievement list' to see them."},
        {"achievement give race1, 15, moon 1", "OK: Unlocked 2 achievements for Big Cat(1)."},
        {"achievement reset 0", "OK: Relocked all 35 achievements for Zoë(0)."},
        {"restart 4", usage + "tick rate must be 5-128"},
        {"restart in nan", delayUsage},
        {"restart 20 5", delayUsage},
        {"restart cancel", "No restart is scheduled."},
        {"help </kick>", "No command or section starts with '/kick'. Type 'help' for the list."},
        {"help /<kick>",
         "Commands starting with 'kick'\n"
         "  kick <clientId> [reason] - Kick a player by their connection ID (they see the reason)"},
        {"msg Cake in the square", "OK: Announcement sent to all players: \"Cake in the square\""},
    };
    for (const auto& [command, reply] : exchanges) EXPECT_EQ(Console(town, command), reply) << command;

    zoe.WaitFor("Cake in the square");
    // Client 1 was disguised by "props 1 DUCK", and is told so in the chat with the way to undo
    // it.
    EXPECT_THAT(zed.Do("chat-log"), Contains(HasSubstr("An admin turned you into Rubber duck! Type /prop off")));
    // The request comes first, and a crowd that it leaves as it was has nothing more to say.
    Lines botLines = Split(town.Server().Log(), '\n');
    // Keeps the lines that carry either mark, the request's or the crowd's.
    std::erase_if(botLines, [](const std::string& line) {
        return line.find("[CMD] Bots") == line.npos && line.find("[Bots]") == line.npos;
    });
    // Three requests but a single report. Asking for 0 changed nothing, and the 900 gave way to 3
    // before their number was reported. The refused "bots 70 101" leaves no line.
    EXPECT_THAT(botLines,
                ElementsAre(EndsWith("] [CMD] Bots set to 0 (50% emote spammers)"), HasSubstr("] [CMD] Bots set to "),
                            EndsWith("] [CMD] Bots set to 3 (0% emote spammers)"),
                            EndsWith("] [Bots] 3 bots in town, as asked")));
    // A count that the first of two requests in one frame reaches at once is still said, once, after both.
    const std::string twoBots = "OK: 2 bots (0% spamming emotes, new ones around the spawn).";
    // A line break separates two commands in one send, and their replies come back joined in the
    // same way.
    EXPECT_EQ(Console(town, "bots 2 0\nbots 2 0"), twoBots + "\n" + twoBots);
    // The reply comes at once, but the crowd's own line follows later and has to be waited for.
    town.WaitUntil("the crowd's line", [&] { return town.Server().HasLogged("[Bots] 2 bots in town"); });
    botLines = Split(town.Server().Log(), '\n');
    std::erase_if(botLines, [](const std::string& line) {
        return line.find("2 (0% emote") == line.npos && line.find("[Bots] 2") == line.npos;
    });
    EXPECT_THAT(botLines, ElementsAre(EndsWith("] [CMD] Bots set to 2 (0% emote spammers)"),
                                      EndsWith("] [CMD] Bots set to 2 (0% emote spammers)"),
                                      EndsWith("] [Bots] 2 bots in town, as asked")));
    // The status below counts these three bots.
    Console(town, "bots 3 0");
    // Several achievements begin with "race", and the "1" apart from it does not settle which is
    // meant.
    EXPECT_THAT(Console(town, "achievement lock race 1"), StartsWith("'race' is ambiguous, did you mean: 15: RACE1 ("));
    EXPECT_THAT(Console(town, "help t"), StartsWith("Teleport:\n  tp <targetId> - "));
    EXPECT_THAT(Console(town, "status"), StartsWith("Status        : Running\nVersion       : 4.3.0\n"
                                                    "Players       : 2 (+3 bots)\nUptime        : 0d 0h 0m "));
    // The port and the seconds differ from run to run, so they are left open.
    EXPECT_THAT(Console(town, "whois zoe"), MatchesRegex("Zoë \\(0\\)\n  IP          : 127.0.0.1:[0-9]+\n"
                                                         "  Version     : 4.3.0\n  Connected   : [0-9]+ seconds ago\n"
                                                         "  Admin       : no\n  Points      : 90 \\(SILVER\\)\n"
                                                         "  Leaderboard : none\n.*own save\\)"));

    std::string speech;
    // Each word takes 8 characters with its space. The 199 that are kept are 24 x 8 + 7, which
    // ends exactly after "word024", and the ellipsis is the 200th. Hence the check for "word024"
    // but not "word025" in the chat of a player who joins afterwards.
    for (int word = 0; word < 500; ++word) speech += fmt::format("word{:03} ", word);
    EXPECT_EQ(Console(town, "connectmsg " + speech),
              "OK: Connection message set to: \"" + speech.substr(0, 199) + "…\" (cut to 200 characters)");
    const Player late = town.Join("Late");
    late.WaitFor("word000");
    EXPECT_THAT(late.Do("chat-log"), Contains(AllOf(HasSubstr("word024"), Not(HasSubstr("word025")))));
}

TEST(Administration, ARestartCountsDownAndAQuitWarnsAndCleansUp) {
    Town town;
    Player server = town.Server();
    const Player ann = town.Join("Ann");
    Console(town, "connectmsg Hi there");
    const std::string warning = "WARNING: this disconnects all 1 connected player(s). Type '";
    // The second command differs from the first, so it confirms nothing and asks for itself. Only
    // the exact repeat that follows schedules the restart, with 0.5 minutes as 30 seconds.
    EXPECT_THAT(Console(town, "restart in 0.5\nrestart 20 in 0.5"),
                HasSubstr("\n" + warning + "restart 20 in 0.5' again"));
    EXPECT_THAT(Console(town, "restart 20 in 0.5"),
                StartsWith("OK: restart with tick rate 20 Hz scheduled in 30 seconds."));
    ann.WaitFor("The server will restart in 30 seconds. You can reconnect right after.");
    ann.Wait(0.6);
    ann.Photograph("restart_countdown");
    EXPECT_THAT(Console(town, "restart"), StartsWith("A restart is already scheduled in "));
    // From 30 seconds to 10 takes 20, and the limit allows one more. The next wait covers the last
    // ten in the same way.
    ann.WaitFor("The server will restart in 10 seconds.", 21);
    ann.WaitFor("Server restarting", 12);
    ann.Wait(1);
    ann.Photograph("server_restarting");
    ann.Click("OK");

    // Only the shipped program starts itself again.
    server = town.StartServer();
    ann.Do("join");
    // The connection message was set before the restart and must have outlived it.
    ann.WaitFor("Hi there");
    EXPECT_EQ(Console(town, "quit"), warning + "quit' again within 15 s to confirm.");
    // Just past the 15 s, so the next quit warns afresh. The one after it confirms, and the
    // restart sent along with it finds a shutdown under way.
    town.Wait(15.1);
    EXPECT_THAT(Console(town, "quit"), StartsWith("WARNING"));
    EXPECT_EQ(Console(town, "quit\nrestart"), "Server shutting down...\nA shutdown/restart is already in progress.");
    ann.WaitFor("The server is restarting. See you", 1);
    ann.Wait(4);
    // The server stays up for some seconds after its notice, so that players can read it, and only
    // then disconnects them and ends. Its console socket must be gone from the disk too.
    EXPECT_TRUE(server.IsRunning());
    ann.WaitFor("Server restarting", 2);
    EXPECT_FALSE(server.IsRunning());
    EXPECT_FALSE(std::filesystem::exists(town.ConsoleSocket()));
    ann.Wait(1);
    ann.Photograph("server_quit");
    // The banner waits for the window, and then has its time.
    EXPECT_FALSE(ann.Sees("See you again"));
    ann.Click("OK");
    ann.WaitFor("See you again", 1);
    ann.Wait(0.5);
    ann.Photograph("server_quit_announcement");
}

} // namespace
} // namespace pimlet::play
