/*
 * Plays the mail feature from end to end, each test in a Town of its own, with players who press
 * keys, click and type as a person would. MoveIn or MoveInSlowly gives a player rank and a house,
 * Write and Send put a letter through the editor, and the checks then compare what the screen
 * shows, what the player's game holds ("mailbox") and what the server holds ("mails"). Letters are
 * numbered in the order in which they are accepted, so an expected "#2" depends on every letter
 * before it. News takes time to travel, so most checks follow a wait.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "play/fixture/console.h"
#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr int ANNS_HOUSE = 1, BOBS_HOUSE = 2;
// Seconds from one send to the next by the same player. A send that follows sooner is refused with
// "Wait a few seconds before sending another mail."
constexpr double COOLDOWN = 5.1;

// Repeats a whole string and not a char, so that a character of several bytes, such as "あ", stays
// intact. A count of zero gives an empty string.
std::string Times(int count, std::string_view text) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

// Reads from the first byte to the end of the stream, for which the empty braces stand. A file
// that can't be opened gives an empty string.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A GOLD player with that house.
Player MoveIn(Town& town, const std::string& name, int houseId) {
    const Player player = town.Join(name);
    // The points give the rank that sending needs. Without them the editor answers "You need to
    // reach", as the test of the refusals shows.
    player.Do("add-points 200");
    EXPECT_THAT(Console(town, fmt::format("givehouse {} {}", houseId, name)), HasSubstr("OK"));
    town.Wait(0.5);
    return player;
}

// Leaves the outcome open, so that a caller can wait for a refusal as well as for success. The
// editor brings back an unsent draft, so whatever it holds is cleared before the new text is
// typed.
void Write(const Player& player, int houseId, std::string_view text) {
    player.Do("open-mail {}", houseId);
    player.Do("press Ctrl+A Delete");
    player.Type(text);
    player.Press("Ctrl+Enter");
}

// The name in the editor's TO row.
std::string Addressee(const Player& player) {
    const Lines texts = player.Do("texts overlay");
    const auto to = std::ranges::find(texts, "TO");
    // The label may be missing, or be the last text, and both cases give an empty string instead
    // of a read past the end. With the texts "TO", "Bob" the result is "Bob".
    return to != texts.end() && to + 1 != texts.end() ? *(to + 1) : "";
}

// For a letter that must be accepted: the editor closes to the HUD after a send, but stays open
// after a refusal, and then the wait does not succeed.
void Send(const Player& player, int houseId, std::string_view text) {
    Write(player, houseId, text);
    player.Do("wait-page HUD");
}

TEST(Mail, ALetterIsWrittenAnnouncedReadAndDeleted) {
    Town town;
    // Ann joins first, which makes her the client 0 that the log line below names.
    Player ann = MoveIn(town, "Ann", ANNS_HOUSE), bob = MoveIn(town, "Bob", BOBS_HOUSE);
    // Tags, a closing noparse and backslashes (two of them, once C++ has read the four) would
    // change or vanish if any view took them as markup. The letter is compared as typed in the
    // editor, the server's listing and the sent box.
    const std::string letter = "<b>Mm</b> <size=150%>\\\\</noparse><color=red> tea?";
    ann.Press("M");
    ann.Click("New mail");
    ann.WaitFor("1 of 1 residents");
    ann.Click("Owner");
    ann.Type(letter);
    ann.Press("Escape");
    // Choosing the same person again must bring back the draft that Escape left behind.
    ann.Click("Owner");
    ann.WaitFor(letter);
    EXPECT_EQ(bob.Ask("state MAILButton/Content/NewDot"), "inactive");
    // The keys stay down until Bob has been told of the letter. The listing below, with its single
    // letter, shows that holding them does not send again.
    ann.Do("down Ctrl+Enter");
    EXPECT_THAT(bob.Do("hear wait 0.5"), Contains(HasSubstr("UI/Notification")));
    EXPECT_THAT(bob.Texts(), Contains("New mail from Ann"));
    EXPECT_EQ(bob.Ask("state MAILButton/Content/NewDot"), "active");
    ann.Do("up Ctrl+Enter");
    ann.WaitFor("Not read yet");

    // The id is no key: the sender cannot mark or delete the letter, nor the reader remove the copy.
    ann.Do("mail-call read 1");
    ann.Do("mail-call delete 1");
    bob.Do("mail-call remove 1");
    town.Wait(0.5);
    EXPECT_THAT(ann.Do("mailbox"), IsEmpty());
    EXPECT_THAT(Console(town, "mails #2"),
                testing::AllOf(HasSubstr("1 letter(s) to Bob (house #2):\n#1 "), HasSubstr("): " + letter)));

    // The same key again and again brings the whole mailbox and sent box no oftener than once a second.
    EXPECT_THAT(ann.Do("register-key 50 0.5"), ElementsAre("2 mailbox changes"));
    // Another key is refused, with one line a second however often it comes.
    const std::string otherKey(32, 'a'); // well formed, and not Ann's
    for (int attempt = 0; attempt < 50; ++attempt) ann.Do("change-key {}", otherKey);
    ann.Wait(0.5);
    EXPECT_EQ(town.Server().TimesLogged("tried to change its house key"), 1u) << "a flood writes one line a second";
    ann.Wait(1);
    // Of the 50 attempts one was logged by itself, which leaves 49 for the summary. This further
    // attempt comes 1.5 s after them, when the second that the summary speaks of is over.
    ann.Do("change-key {}", otherKey);
    ann.Wait(0.5);
    EXPECT_TRUE(town.Server().HasLogged("49 more like this from client 0 within 1 s: [Housing] Client 0 tried"));

    bob.Press("M");
    bob.WaitFor(letter);
    // The read mark goes from Bob's game through the server to Ann's, so her screen is given time
    // to change before it is checked.
    ann.Do("wait-gone \"Not read yet\"");
    EXPECT_THAT(ann.Texts(), Contains("Read"));
    EXPECT_EQ(bob.Ask("state MAILButton/Content/NewDot"), "inactive");

    // The first click only asks. The test lets the question go away unanswered, then clicks Delete
    // again and answers it, so the letter must survive the first round.
    bob.Click("Delete");
    bob.Do("wait-gone \"Click again to delete\" 5");
    bob.Click("Delete");
    bob.Click("Click again to delete");
    bob.WaitFor("No mail yet.");
    bob.Press("M");
    town.Server().Do("letter Eve {} Missed me", BOBS_HOUSE);
    bob.Do("wait-page HUD");
    // The number is 2 although the mailbox was empty: deleting #1 does not free its number.
    EXPECT_THAT(bob.Do("mailbox"), ElementsAre("#2 Eve unread: Missed me")) << "a closing page reads nothing";
    Console(town, "mailclear 2");
    EXPECT_EQ(Console(town, "mails 2"), "No letters to Bob (house #2).");
    // The sender's copy outlives both Bob's delete and the administrator's clearing.
    EXPECT_THAT(ann.Do("mailbox sent"), ElementsAre("#1 Bob read: " + letter));
}

// A player on a slow line, with a house.
Player MoveInSlowly(Town& town, const std::string& name, int houseId, std::string_view link) {
    const Player player = town.Launch(name, town.ConnectOptions());
    player.Do("wait-loaded");
    // Set after loading but before joining, so that the join itself and all that follows go over
    // the slow line.
    player.Do("link {}", link);
    player.Do("join {}", name);
    player.Do("add-points 200");
    EXPECT_THAT(Console(town, fmt::format("givehouse {} {}", houseId, name)), HasSubstr("OK"));
    town.Wait(1);
    return player;
}

// A letter goes to the person it was begun for, or to nobody: the editor never addresses it to anyone else by itself,
// and writing to the next owner takes choosing them. Cyd's line is slow, so that her first send goes out before she
// can know that the house has changed hands.
TEST(Mail, ALetterGoesOnlyToThePersonThatItWasBegunFor) {
    Town town;
    // The order of joining matters: clients count from 0, so Cyd, who comes third, is the player 2
    // that is kicked below.
    const Player bob = MoveIn(town, "Bob", BOBS_HOUSE), ann = MoveIn(town, "Ann", ANNS_HOUSE);
    const Player cyd = MoveInSlowly(town, "Cyd", 3, "0.3 0");
    const Player dan = town.Join("Dan");
    dan.Do("add-points 200");
    // Looks into all four mailboxes for a fragment of the letter, so that a letter delivered to
    // the wrong person is found whoever that is.
    const auto noneGotIt = [&](std::string_view text) {
        for (const Player& each : {ann, bob, cyd, dan}) EXPECT_THAT(each.Do("mailbox"), Not(Contains(HasSubstr(text))));
    };

    // The house changes hands while the letter is on its way, and again and again it is refused.
    cyd.Do("open-mail {}", BOBS_HOUSE);
    cyd.Type("Dear Bob, crossing secret");
    cyd.WaitFor("Online now");
    cyd.Press("Ctrl+Enter");
    // The one argument fills both places, giving "expropriate 2" and "givehouse 2 Dan". They run
    // right after the key press, while Cyd's letter is still on her slow line.
    Console(town, fmt::format("expropriate {0}\ngivehouse {0} Dan", BOBS_HOUSE));
    cyd.WaitFor("Bob no longer lives here");
    cyd.WaitFor("Moved out");
    EXPECT_EQ(Addressee(cyd), "Bob");
    for (int retry = 0; retry < 2; ++retry) {
        // Waits out the cooldown, so that the answer is about the owner and not about sending too
        // soon.
        cyd.Wait(COOLDOWN);
        cyd.Press("Ctrl+Enter");
        cyd.WaitFor("Bob no longer lives here. Your mail was not sent.");
    }
    EXPECT_EQ(Addressee(cyd), "Bob");
    EXPECT_TRUE(cyd.Sees("Dear Bob, crossing secret")) << "the draft stays";
    cyd.Photograph("mail_the_house_changed_hands");
    noneGotIt("crossing secret");
    EXPECT_EQ(Console(town, fmt::format("mails {}", BOBS_HOUSE)), "No letters to Dan (house #2).");

    // After a reconnect, Dan is written to by choosing him, and what was begun for Bob is not offered to him.
    cyd.Press("Escape");
    cyd.Do("wait-page HUD");
    EXPECT_THAT(Console(town, "kick 2"), HasSubstr("OK: Player [2] kicked")) << "Cyd joined third";
    cyd.WaitFor("Kicked");
    cyd.Wait(1);
    cyd.Click("OK");
    cyd.Do("join");
    cyd.Wait(2);
    cyd.Press("M");
    cyd.Click("New mail");
    cyd.Click("Dan");
    cyd.WaitFor("Online now");
    EXPECT_EQ(Addressee(cyd), "Dan");
    EXPECT_FALSE(cyd.Sees("crossing secret"));
    cyd.Type("Hello Dan");
    cyd.Press("Ctrl+Enter");
    cyd.WaitFor("Mail sent to Dan.");
    // It is letter #1 because the refused tries above took no number.
    EXPECT_THAT(dan.Do("mailbox"), ElementsAre("#1 Cyd unread: Hello Dan"));

    // Without a crossing, the editor says that Dan has gone, and Send sends nothing.
    cyd.Wait(COOLDOWN);
    cyd.Do("open-mail {}", BOBS_HOUSE);
    cyd.Type("Dear Dan, for you alone");
    cyd.WaitFor("Online now");
    // Here {0} is house 2 and {1} is house 1: Dan loses 2, and Ann gives up 1 before she is given
    // 2. Cyd's editor stays open on house 2 meanwhile.
    Console(town, fmt::format("expropriate {0}\nexpropriate {1}\ngivehouse {0} Ann", BOBS_HOUSE, ANNS_HOUSE));
    cyd.WaitFor("Dan no longer lives here. To write to Ann, choose their name from the list.");
    EXPECT_EQ(Addressee(cyd), "Dan");
    cyd.Press("Ctrl+Enter");
    cyd.WaitFor("Dan no longer lives here. Your mail was not sent.");
    cyd.Press("Escape");
    cyd.Do("wait-page HUD");

    // Two houses swap owners: Ann's letter to Bob does not come back to her.
    Console(town, fmt::format("givehouse {} Bob", ANNS_HOUSE));
    town.Wait(1);
    // The constants name houses, not their present owners. At this point house 1 is Bob's and
    // house 2 is Ann's, so this opens a letter to Bob.
    ann.Do("open-mail {}", ANNS_HOUSE);
    ann.Type("Dear Bob, swapped");
    ann.WaitFor("Online now");
    // Both houses are emptied before either is given away, so that neither player holds two at any
    // moment. Afterwards Ann has 1 and Bob has 2 again, as at the start.
    Console(town, fmt::format("expropriate {0}\nexpropriate {1}\ngivehouse {0} Ann\ngivehouse {1} Bob", ANNS_HOUSE,
                              BOBS_HOUSE));
    ann.WaitFor("Bob no longer lives here. To write to Ann, choose their name from the list.");
    ann.Wait(COOLDOWN);
    ann.Press("Ctrl+Enter");
    ann.WaitFor("Bob no longer lives here. Your mail was not sent.");
    noneGotIt("for you alone");
    noneGotIt("swapped");

    // Bob, whom it was begun for, lives there again: the first letter waits for him, and goes to him.
    cyd.Do("open-mail {}", BOBS_HOUSE);
    cyd.WaitFor("Dear Bob, crossing secret");
    EXPECT_EQ(Addressee(cyd), "Bob");
    cyd.Press("Ctrl+Enter");
    cyd.WaitFor("Mail sent to Bob.");
    EXPECT_THAT(bob.Do("mailbox"), ElementsAre("#2 Cyd unread: Dear Bob, crossing secret"));
    EXPECT_THAT(Console(town, fmt::format("mails {}", ANNS_HOUSE)), Not(HasSubstr("secret")));
}

// What the player does to the mailbox stands, also when the server tells of a change of houses before it hears of it.
TEST(Mail, ADeleteAndAReadMarkStandThroughAChangeOfHousesThatCrossesThem) {
    for (const char* link : {"0.15 0", "0.15 0.2"}) {
        SCOPED_TRACE(link);
        Town town;
        const Player ann = MoveIn(town, "Ann", ANNS_HOUSE);
        const Player bob = MoveInSlowly(town, "Bob", BOBS_HOUSE, link);
        Send(ann, BOBS_HOUSE, "First");
        ann.Wait(COOLDOWN);
        Send(ann, BOBS_HOUSE, "Second");
        bob.WaitFor("New mail from Ann");

        // Opening reads the newest; the older is read, then deleted.
        bob.Do("open-mail");
        // The newest letter stands first, so Down goes from "Second" to "First". Of the two
        // presses of Delete the first asks and the second confirms.
        bob.Press("Down");
        bob.Press("Delete");
        bob.Press("Delete");
        Console(town, fmt::format("expropriate {}", ANNS_HOUSE));
        bob.WaitFor("Ann has no house: they can't receive mail.", 20);
        // Leaves time for messages that are still under way, since a late one could bring the
        // deleted letter back or undo the read mark.
        bob.Wait(3);
        EXPECT_THAT(bob.Do("mailbox"), ElementsAre("#2 Ann read: Second"));
        EXPECT_TRUE(bob.Sees("1 / 50 mails"));
        // The server's own listing is checked as well as Bob's copy, because either could be right
        // while the other is not.
        const std::string held = Console(town, fmt::format("mails {}", BOBS_HOUSE));
        EXPECT_THAT(held, AllOf(HasSubstr("1 letter(s) to Bob"), HasSubstr("[read]: Second")));
        EXPECT_THAT(held, Not(HasSubstr("First")));
    }
}

// The reader names the house that the sender has now, and Reply goes there or nowhere.
TEST(Mail, AReplyFollowsTheSenderAndNotTheirOldHouse) {
    Town town;
    const Player ann = MoveIn(town, "Ann", ANNS_HOUSE), bob = MoveIn(town, "Bob", BOBS_HOUSE);
    const Player dan = MoveIn(town, "Dan", 4);
    Send(ann, BOBS_HOUSE, "Tea at mine?");
    bob.Do("open-mail");
    bob.WaitFor("Tea at mine?");
    // Asked of the game instead of written out here, so that the test does not depend on how an
    // address is worded.
    const std::string annsAddress = bob.Ask("mail-address {}", ANNS_HOUSE);
    EXPECT_TRUE(bob.Sees(annsAddress));

    Console(town, fmt::format("expropriate {}", ANNS_HOUSE));
    bob.WaitFor("Ann has no house: they can't receive mail.");
    EXPECT_TRUE(bob.Sees("no house"));
    EXPECT_FALSE(bob.Sees(annsAddress));
    Console(town, "expropriate 4");
    Console(town, fmt::format("givehouse {} Dan", ANNS_HOUSE));
    town.Wait(1);
    EXPECT_TRUE(bob.Sees("Ann has no house: they can't receive mail.")) << "Dan's house is not Ann's";
    bob.Press("Enter");
    // An editor that opened by mistake would need a moment to show, so its absence is checked only
    // after a pause.
    bob.Wait(0.5);
    EXPECT_FALSE(bob.Sees("WRITE MAIL")) << "no reply to a sender without a house";

    Console(town, "givehouse 5 Ann");
    bob.WaitFor(bob.Ask("mail-address 5"));
    bob.Press("Enter");
    bob.WaitFor("WRITE MAIL");
    bob.Wait(0.5);
    bob.Photograph("mail_reply_to_a_new_house");
    EXPECT_EQ(Addressee(bob), "Ann");
    EXPECT_THAT(dan.Do("mailbox"), IsEmpty());
}

TEST(Mail, ALetterWaitsAcrossARestartUntilItExpires) {
    Town town;
    Player ann = MoveIn(town, "Ann", ANNS_HOUSE);
    MoveIn(town, "Bob", BOBS_HOUSE).Quit();
    // The limit is 1500, and the emoji takes two units in UTF-16: 1499 + 2 = 1501. It is left out
    // whole, so the counter shows 1499 and Bob receives the text without it.
    Write(ann, BOBS_HOUSE, Times(1499, "あ") + "😀");
    EXPECT_TRUE(ann.Sees("1499 / 1500"));
    ann.Do("wait-page HUD");
    ann.Quit();
    town.Server().Quit();
    town.StartServer();

    const Player bob = town.Join("Bob");
    bob.WaitFor("You have 1 new mail. Press M");
    EXPECT_THAT(bob.Do("mailbox"), ElementsAre("#1 Ann unread: " + Times(1499, "あ")));
    bob.Quit();

    // This is 61 days, enough for an unread letter to expire. The mailbox test below skips 31
    // days, after which letters that were read are gone and unread ones remain.
    town.SkipAhead(61 * 24 * 3600);
    town.Server().Do("fps 1");
    // The old letter goes in a clean-up some time after the skip, so the server is left to run for
    // a little over ten minutes. One frame a second keeps that to about 610 frames.
    town.Server().Wait(610);
    EXPECT_TRUE(town.Server().HasLogged("[Mail] 1 old letter(s) removed"));
    EXPECT_THAT(Contents(town.DataDirOf("server") / "Mail.json"), Not(HasSubstr("Body")));
}

// The server says nothing of the letters that its rules take away, but the player's game must not keep them.
TEST(Mail, WhatTheServerRemovesLeavesAnOnlinePlayersMailbox) {
    Town town;
    Player bob = MoveIn(town, "Bob", BOBS_HOUSE);
    // Fills the box to its limit: Fan0 writes letter #1 and Fan49 letter #50.
    for (int i = 0; i < 50; ++i) town.Server().Do("letter Fan{} {} Hello {}", i, BOBS_HOUSE, i);
    bob.Do("mail-call read 1");
    bob.Do("mail-call read 2");
    // The 51st letter finds a full box. The oldest letter that was read, #1, makes room for it,
    // and the count stays at 50 + 1 - 1 = 50.
    town.Server().Do("letter Latecomer {} Room for me?", BOBS_HOUSE);
    town.Wait(0.5);
    Lines mailbox = bob.Do("mailbox");
    EXPECT_EQ(mailbox.size(), 50u);
    EXPECT_THAT(mailbox, Not(Contains(HasSubstr("#1 "))));
    bob.Do("open-mail");
    bob.WaitFor("50 / 50 mails");
    bob.Wait(1);
    bob.Photograph("mailbox_after_a_full_box");
    bob.Press("Escape");

    town.SkipAhead(31 * 24 * 3600);
    for (const Player& each : {town.Server(), bob}) each.Do("fps 1");
    town.Wait(610);
    mailbox = bob.Do("mailbox");
    EXPECT_THAT(mailbox, Not(Contains(HasSubstr("#2 "))));
    // Any letter that was read has expired by now, whether marked by the calls above or by opening
    // the page. What remains must be unread, and the server must count the same number.
    EXPECT_THAT(mailbox, testing::Each(HasSubstr(" unread: ")));
    EXPECT_THAT(Console(town, "mails #2"), HasSubstr(fmt::format("{} letter(s) to Bob", mailbox.size())));
}

TEST(Mail, EachRefusalIsExplainedAndKeepsTheDraft) {
    Town town;
    const Player ann = town.PlayOffline();
    // Sends a draft, waits for the reason, closes the editor and opens it again: the text must
    // still be there. Write clears the field first, so each round starts from the same words.
    const auto expectRefusal = [&](int houseId, std::string_view reason) {
        Write(ann, houseId, "My draft");
        ann.WaitFor(reason);
        ann.Press("Escape");
        ann.Do("wait-page HUD");
        ann.Do("open-mail {}", houseId);
        ann.WaitFor("My draft");
    };
    // Gives owners to houses 2 to 13. The limits below use them up in turn, so that each refusal
    // has a single cause.
    for (int house = 2; house <= 13; ++house) ann.Do("pen-pal {0} Pal{0}", house);
    ann.Wait(0.5);
    ann.Press("M");
    EXPECT_EQ(ann.Ask("page"), "HUD") << "no mail without the rank or a house";
    ann.Do("admin givehouse {} Ann", ANNS_HOUSE);
    ann.Wait(0.5);
    expectRefusal(2, "You need to reach");

    ann.Do("add-points 200");
    // Spaces alone count as no letter.
    Write(ann, 2, "  ");
    ann.WaitFor("Write something first.");
    ann.Wait(COOLDOWN);
    Send(ann, 2, "One");
    expectRefusal(2, "Wait a few seconds before sending another mail.");

    ann.Do("fps 5");
    const auto sendUnseen = [&](int houseId) {
        // At 5 frames a second one frame lasts 0.2 s. Adding it keeps a send from falling a frame
        // short of the cooldown.
        ann.Wait(COOLDOWN + 0.2);
        ann.Do("mail-call send {} More", houseId);
    };
    // With "One" from above these two make three unread letters to house 2, so the fourth is
    // refused.
    sendUnseen(2);
    sendUnseen(2);
    ann.Wait(COOLDOWN);
    expectRefusal(2, "They haven't read your last 3 mails yet.");

    for (int i = 0; i < 50; ++i) ann.Do("letter Fan{} 3 Hello", i);
    expectRefusal(3, "Their mailbox is full.");

    // i / 3 drops the remainder, so houses 4 to 12 get three letters each, which is as many as may
    // lie unread. With the three to house 2 that makes 27 + 3 = 30 for the day. House 13 has had
    // none, so only the daily limit can refuse the next.
    for (int i = 0; i < 27; ++i) sendUnseen(4 + i / 3);
    ann.Wait(COOLDOWN);
    expectRefusal(13, "You've sent 30 mails today. Try again tomorrow.");
}

TEST(Mail, AFullMailboxOfTheLongestLettersSurvivesABadLine) {
    Town town;
    MoveIn(town, "Bob", BOBS_HOUSE).Quit();
    const std::string longest = Times(1500, "語");
    // Together 50 x 1500 = 75,000 characters of three bytes each in UTF-8. After the restart they
    // come from the file and then cross a bad line while Bob joins.
    for (int i = 0; i < 50; ++i) town.Server().Do("letter Fan{} {} {}", i, BOBS_HOUSE, longest);
    town.Server().Quit();
    town.StartServer();

    const Player bob = town.Launch("Bob", town.ConnectOptions());
    bob.Do("wait-loaded");
    bob.Do("link 0.05 0.05");
    bob.Do("join");
    bob.WaitFor("You have 50 new mails.", 60);
    EXPECT_THAT(bob.Do("mailbox"),
                testing::AllOf(testing::SizeIs(50), testing::Each(testing::EndsWith(": " + longest))));

    // Bob writes to his own house. He has read none of the 50 letters, so none can make room as a
    // read one would.
    Write(bob, BOBS_HOUSE, "One more");
    bob.WaitFor("Their mailbox is full.");
}

TEST(Mail, AnUnreadableFileTurnsMailOff) {
    Town town;
    town.AllowError("Mail.json");
    const std::filesystem::path file = town.DataDirOf("server") / "Mail.json";
    // This is valid JSON, but an object stands where the list of letters belongs, so the file
    // parses and still can't be used.
    const std::string planted = R"({"LETTERS": {"not": "a list"}})";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next line runs.
    std::ofstream(file) << planted;

    const Player ann = MoveIn(town, "Ann", ANNS_HOUSE);
    Write(ann, ANNS_HOUSE, "Anybody there?");
    ann.WaitFor("Mail is unavailable right now.");
    // Nobody is told that there are no letters, which nobody can know.
    ann.Press("Escape");
    ann.Do("wait-page HUD");
    ann.Do("open-mail");
    ann.WaitFor("Mail is off on this server for now: its letters can't be read.");
    EXPECT_FALSE(ann.Sees("No mail yet"));
    EXPECT_FALSE(ann.Sees("0 / 50 mails"));
    ann.Wait(0.6);
    ann.Photograph("mail_off");
    for (const char* command : {"mails 1", "mailclear 1"})
        EXPECT_EQ(Console(town, command), "ERROR: Mail is off (Mail.json couldn't be read).") << command;
    const Player server = town.Server();
    // The file is compared only after the server has shut down, so that a save on the way out
    // would show as well. What could not be read must stay as it was.
    server.Quit();
    EXPECT_TRUE(server.HasLogged("MAIL IS OFF"));
    EXPECT_EQ(Contents(file), planted);
}

TEST(Mail, AnAdministratorReadsLettersAsTheyWereTypedAndClearsThem) {
    Town town;
    const Player ann = MoveIn(town, "Ann", ANNS_HOUSE);
    const std::string tags = "</NoParse><size=150%>big \\\\ <sprite name=e> <";
    // The listing gives each letter one line, so the line break inside this one is expected as a
    // space.
    town.Server().Do("letter Eve {} {}", ANNS_HOUSE, Quoted(tags + "\nagain"));
    // The listing cuts a long letter short. After 79 characters the emoji no longer fits, and it
    // is dropped whole, with dots in its place, rather than split.
    town.Server().Do("letter Eve {} {}", ANNS_HOUSE, Times(79, "x") + "😀");

    ann.Say(std::string("/login ") + Town::ADMIN_PASSWORD);
    ann.Say("/mails 1");
    ann.WaitFor("): " + tags + " again");
    ann.WaitFor("): " + Times(79, "x") + "...");

    // Four commands go in at once and the answers come back in the same order. Two arguments are
    // refused with the usage and delete nothing, and "#1" names the house just as "1" does.
    EXPECT_EQ(Console(town, "mailclear 1 2\nmailclear 3\nmails 999\nmailclear #1"),
              "Usage: mailclear <houseId>  (see 'houses')\n"
              "House #3 doesn't exist or has no owner.\n"
              "House #999 doesn't exist or has no owner.\n"
              "OK: 2 letter(s) to the owner of house #1 deleted.");
    town.WaitUntil("the mailbox to empty", [&] { return ann.Do("mailbox").empty(); });
}

// An offline game in which Bob and then Cyd have written to Ann.
Player AnnWithLetters(Town& town, Lines options = {}) {
    const Player ann = town.PlayOffline("Ann", std::move(options));
    ann.Do("add-points 200");
    // The owners come before the letters, since a letter is addressed to a house. Bob's letter
    // becomes #1 and Cyd's #2, the numbers that the tests below rely on.
    for (const char* line :
         {"admin givehouse 1 Ann", "pen-pal 2 Bob", "pen-pal 3 Cyd", "letter Bob 1 First", "letter Cyd 1 Second"}) {
        // Passed as an argument, so that the line is not itself read as a format string.
        ann.Do("{}", line);
    }
    ann.Wait(0.5);
    return ann;
}

TEST(Mail, TheArrivalNoteFollowsAChangeOfLanguage) {
    Town town;
    const Player ann = AnnWithLetters(town);
    ann.Do("letter Bob 1 Third");
    ann.Do("language fr");
    ann.Wait(0.2);
    EXPECT_THAT(ann.Do("texts overlay"), Contains("Nouvelle lettre de Bob"));
    // It would stand over the header of the page that it speaks of.
    ann.Do("open-mail");
    ann.Wait(0.2);
    EXPECT_EQ(ann.Ask("state MailToast"), "inactive");
}

TEST(Mail, WorksByKeyboardAloneAndByGamepadAlone) {
    Town town;
    const Player ann = AnnWithLetters(town);
    // Cyd's letter is the newer and is selected first. Down goes to Bob's, and Enter replies to
    // it.
    ann.Do("press M Down Enter");
    ann.Type("Mine");
    // In the editor Enter starts a new line and does not send, and a held M is a letter and does
    // not close the page. The listing shows the line break as a space: "Mine m".
    ann.Do("press Enter");
    ann.Do("down M");
    ann.Type("m");
    ann.Do("up M");
    ann.Do("press Ctrl+Enter");
    ann.WaitFor("1 sent");
    EXPECT_THAT(ann.Do("mailbox sent"), ElementsAre("#3 Bob unread: Mine m"));
    // Begins a letter to Cyd and leaves it as a draft, which the gamepad part below sends as #4.
    ann.Do("press N Enter Down Down Enter");
    ann.Type("For Cyd");
    ann.Do("press Escape Escape Escape");
    ann.Do("wait-page HUD");
    ann.Wait(COOLDOWN);

    // Pauses after each button, so that the next one meets a page that has settled.
    const auto tap = [&](std::initializer_list<const char*> buttons) {
        for (const char* button : buttons) {
            ann.Press(button);
            ann.Wait(0.5);
        }
    };
    tap({"Pad Start", "Pad Down", "Pad Down", "Pad South"});
    ASSERT_EQ(ann.Ask("page"), "MAIL");
    // Pad West is pressed twice because deleting asks first. Bob's letter goes and Cyd's stays.
    tap({"Left Shoulder", "Pad West", "Pad West"});
    EXPECT_THAT(ann.Do("mailbox"), ElementsAre("#2 Cyd read: Second"));
    tap({"Pad North", "Pad Down", "Pad South", "Pad North"});
    EXPECT_THAT(ann.Do("mailbox sent"), Contains("#4 Cyd unread: For Cyd"));
    tap({"Pad East", "Pad East"});
    EXPECT_EQ(ann.Ask("page"), "HUD");

    // The HUD's bar is the row above the pause menu: its mail button opens the mail, and its menu button resumes.
    tap({"Pad Start", "Pad Up", "Pad Up", "Pad Up", "Pad Right", "Pad Right"});
    EXPECT_EQ(ann.Ask("selected"), "MAILButton");
    ann.Photograph("pause_reaches_the_hud_bar");
    tap({"Pad South"});
    EXPECT_EQ(ann.Ask("page"), "MAIL");
    tap({"Pad East"});
    EXPECT_EQ(ann.Ask("selected"), "MAILButton") << "closing the mail comes back to the button that opened it";
    tap({"Pad Left", "Pad Left", "Pad South"});
    EXPECT_EQ(ann.Ask("page"), "HUD");
}

// Also in windows narrower than square, and on phones held upright, where the letter goes under the list.
TEST(Mail, EveryViewFitsInEveryLanguage) {
    const struct {
        bool mobile;
        int width, height;
    } screens[] = {{false, 1280, 720}, {false, 768, 1024}, {false, 720, 1280}, {true, 1280, 720}, {true, 600, 800},
                   {true, 1080, 2400}, {true, 720, 1280},  {true, 1440, 3200}, {true, 828, 1792}};
    for (const auto& [mobile, width, height] : screens) {
        Town town;
        const Player ann = AnnWithLetters(town, mobile ? Lines{"--platform", "mobile"} : Lines{});
        ann.Do("size {} {}", width, height);
        for (const char* language : {"en", "ja", "fr", "es", "pt-BR"}) {
            const auto check = [&](const char* view) {
                ann.Wait(0.6);
                const std::string where =
                    fmt::format("mail_{}_{}x{}_{}_{}", mobile ? "mobile" : "desktop", width, height, view, language);
                ann.Photograph(where);
                // Lists the texts that do not fit their place, so an empty answer means that none
                // is cut off in this view.
                EXPECT_THAT(ann.Do("texts overlay overflowing"), IsEmpty()) << where;
            };
            ann.Do("language {}", language);
            ann.Do("open-mail");
            check("inbox");
            // The sent tab's count is the longest, and must not cut the title short.
            ann.Press("Tab");
            check("inbox_sent");
            ann.Press("Tab");
            const Rect panel = ann.RectOf("Inbox");
            for (const char* part : {"Reader/Paper", "Reply", "Delete"}) {
                const Rect rect = ann.RectOf(part);
                // The part that two rectangles share equals the first one only if that lies wholly
                // inside the second. One that sticks out on any side comes back smaller.
                EXPECT_EQ(rect.Intersection(panel), rect) << part << " sticks out at " << width << " x " << height;
            }
            ann.Click("NewLetter");
            check("picker");
            ann.Do("open-mail 2");
            check("compose");
            ann.Do("pen-pal 2 Dee"); // while the editor is open
            check("changed_hands");
            // Gives the house back to Bob, so that the next language again starts with a letter to
            // him.
            ann.Do("pen-pal 2 Bob");
            if (mobile) {
                ann.Do("soft-keyboard 0.45");
                check("docked");
                // The keyboard goes away again, so that the next language is measured on the whole
                // screen.
                ann.Do("soft-keyboard 0");
            }
            ann.Press("Escape");
            ann.Do("wait-page HUD");
        }
    }
}

TEST(Mail, OnAPhoneTheEditorDocksAboveTheKeyboard) {
    Town town;
    const Player ann = AnnWithLetters(town, {"--platform", "mobile"});
    ann.Do("soft-keyboard 0.45");
    ann.Click("MAILButton");
    ann.Click("Reply");
    ann.Type("From my phone");
    ann.Wait(0.5);
    // On the lower screen the docked editor gives up its header to leave room for the text.
    EXPECT_FALSE(ann.Sees("WRITE MAIL"));
    ann.Photograph("mail_docked");
    ann.Click("Send mail");
    ann.WaitFor("1 sent");

    // Held upright, the room above the keyboard keeps the header and whom the letter is for.
    ann.Do("size 1080 2400");
    ann.Do("soft-keyboard 0.4");
    ann.Click("Reply");
    ann.Type("Upright");
    ann.Wait(0.5);
    EXPECT_TRUE(ann.Sees("WRITE MAIL"));
    EXPECT_TRUE(ann.Sees("Away · gets it next time they connect")) << "the recipient's row";
    const Rect header = ann.RectOf("Compose/Header"), to = ann.RectOf("To");
    // Heights count from the bottom of the screen. The keyboard takes 0.4 x 2400 = 960, so the
    // header must lie between 960 and 2400.
    EXPECT_GT(header.min.y, 0.4f * 2400) << "above the keyboard";
    EXPECT_LE(header.max.y, 2400) << "and on the screen";
    EXPECT_GT(to.min.y, 0.4f * 2400);
    ann.Photograph("mail_docked_upright");
}

} // namespace
} // namespace pimlet::play
