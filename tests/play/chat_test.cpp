#include <gmock/gmock.h>

#include <span>

#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using namespace testing;

Lines ChatLinesFrom(const Player& reader, const std::string& name) {
    Lines lines;
    for (const std::string& line : reader.Do("chat-log")) {
        if (line.starts_with(name + ": ")) lines.push_back(line.substr(name.size() + 2));
    }
    return lines;
}

std::string ReplyTo(const Player& player, std::string_view command) {
    player.Say(command);
    return player.Do("chat-log").back();
}

TEST(Chat, NeighboursHearEachOtherWithinTheLimits) {
    Town town;
    Player ann = town.Join("Ann"), bob = town.Join("Bob");
    ann.WaitFor("Bob has arrived in town.");

    ann.Do("send one two three four five six");
    town.Wait(1);
    EXPECT_THAT(ChatLinesFrom(bob, "Ann"), ElementsAre("one", "two", "three", "four", "five"));
    EXPECT_THAT(bob.Do("bubbles"), ElementsAre("Ann: five"));
    bob.Photograph("chat_burst");

    town.Wait(3);
    ann.Do("send {} {}", std::string(300, 'x'), Quoted(" a\\b \n c"));
    ann.Press("Enter");
    ann.Do("compose こんに");
    ann.Type("こんにちは");
    ann.Do("step");
    ann.Press("Enter");
    bob.WaitFor("Ann: こんにちは");
    const Lines heard = ChatLinesFrom(bob, "Ann");
    EXPECT_THAT(std::span(heard).last(3), ElementsAre(std::string(250, 'x'), "a\\b c", "こんにちは"));
    EXPECT_TRUE(town.Server().HasLogged("Ann(0): a\\\\b c"));

    bob.Do("teleport 0 0 {}", ann.PimletAt().z + 40);
    town.Wait(1);
    ann.Say("far away");
    town.Wait(1);
    EXPECT_EQ(ChatLinesFrom(bob, "Ann"), heard);
    EXPECT_THAT(bob.Do("bubbles"), Contains("Ann: far away"));

    bob.Quit();
    ann.WaitFor("Bob has left town.");
}

TEST(Chat, PlayersCommandsAnswerAndCanBeRecalled) {
    Town town;
    Player ann = town.PlayOffline();
    const std::pair<const char*, const char*> exchanges[] = {
        {"/PLAYED extra", "[System] You have played for 0h 00min."},
        {"/help zz", "[System] No command starts with \"zz\". Type /help for the list."},
        {"/afk back soon", "[System] You are now AFK. Message shown to nearby players: \"back soon\""},
        {"/hat", "[System] Usage: /hat off"},
        {"/hat off", "[System] You are not wearing a hat."},
        {"/prop", "[System] Finish the tutorial first."},
        {"/prop off", "[System] You are not disguised."},
        {"/update", "[System] Your game is already up to date (version 4.3.0)."},
        {"/hidenames", "[System] Name tags hidden. Type /hidenames again to show them."},
        {"/hidenames", "[System] Name tags shown."},
    };
    for (const auto& [command, reply] : exchanges) EXPECT_EQ(ReplyTo(ann, command), reply);

    ann.Say("/help /pro");
    EXPECT_TRUE(ann.Sees("/prop [name|off|list]"));
    EXPECT_FALSE(ann.Sees("Show your total play time"));

    // Typing neither walks nor opens the pause menu, and Escape throws the line away.
    const Vec3 standing = ann.PimletAt("Ann");
    ann.Do("press Enter \"Up Arrow\" \"Up Arrow\"");
    EXPECT_THAT(ann.Texts(), Contains("/hidenames"));
    ann.Hold("W", 0.5);
    ann.Press("Escape");
    ann.Wait(0.5);
    EXPECT_LT(glm::distance(ann.PimletAt("Ann"), standing), 0.01);
    EXPECT_EQ(ann.Ask("page"), "HUD");
    EXPECT_TRUE(ann.Sees("to chat"));
}

TEST(Chat, OnAPhoneTypingPutsTheTouchControlsAway) {
    Town town;
    const Player ann = town.PlayOffline("Ann", {"--platform", "mobile"});
    ann.Do("soft-keyboard 0.45");
    ann.Click("ChatInput");
    ann.Wait(0.5);
    for (const char* control : {"JumpButton", "PauseButton", "ChatHistoryButton"}) {
        EXPECT_EQ(ann.Ask("state {}", control), "inactive") << control;
    }
    ann.Type("hello");
    ann.Press("Enter");
    ann.WaitFor("Ann: hello");
    for (const char* control : {"JumpButton", "PauseButton", "ChatHistoryButton"}) {
        EXPECT_EQ(ann.Ask("state {}", control), "active") << control;
    }
}

TEST(Chat, PropNeedsRoomAndAPauseBetweenChanges) {
    Town town;
    Player ann = town.Join("Ann");
    ann.Say(std::string("/login ") + Town::ADMIN_PASSWORD);
    ann.Say("/achievement unlock TUTORIAL");
    town.Wait(0.5);

    EXPECT_THAT(ReplyTo(ann, "/prop DUCK"), HasSubstr("You are now"));
    EXPECT_THAT(ReplyTo(ann, "/prop crate"), HasSubstr("Wait a moment"));
    town.Wait(2);
    EXPECT_THAT(ReplyTo(ann, "/prop duck"), HasSubstr("You are already"));

    const Vec3 feet = ann.PimletAt("Ann");
    ann.Do("build \"{{name: Shelf, at: [{}, 1.5, {}], collider: {{box: [3, 0.1, 3]}}}}\"", feet.x, feet.z);
    EXPECT_THAT(ReplyTo(ann, "/prop lamp"), HasSubstr("Not enough room here"));
    ann.Do("deactivate Shelf");
    EXPECT_EQ(ReplyTo(ann, "/prop off"), "[System] Back to being a Pimlet.");
}

TEST(Chat, ABumpingEmoteLaunchesWhoeverStandsOnTheHead) {
    Town town;
    Player ann = town.Join("Ann"), bob = town.Join("Bob");
    const Vec3 feet = ann.PimletAt("Ann");
    bob.Do("teleport {} 2 {}", feet.x, feet.z);
    town.Wait(1);
    ASSERT_NEAR(bob.PimletAt("Bob").y, 1.8, 0.1);

    ann.Press("Pad Down");
    town.WaitUntil(
        "Bob to fly", [&] { return bob.PimletAt("Bob").y > 2.2f; }, 3);
    EXPECT_THAT(bob.Do("bubbles"), ElementsAre(StartsWith("Ann: ")));
    EXPECT_THAT(ChatLinesFrom(bob, "Ann"), IsEmpty());
}

TEST(Bots, WanderEmoteAndChatOnADedicatedServerThenDanceTogether) {
    Town town;
    Player ann = town.Join("Ann"), server = town.Server();
    server.Do("set-bots 12");
    EXPECT_THAT(server.Do("list-bots"), SizeIs(5));
    town.Wait(1);
    const Lines spawned = ann.Do("list-bots");
    ASSERT_THAT(spawned, SizeIs(12));
    // A crowd is logged once, when it is complete, and not bot by bot.
    EXPECT_TRUE(server.HasLogged("[Bots] 12 bots in town, as asked"));
    EXPECT_FALSE(server.HasLogged("Spawned Bot"));

    town.WaitUntil("an emote", [&] { return Value(server.Do("list-bots"), Contains(EndsWith("emoting"))); });
    town.WaitUntil(
        "a line", [&] { return Value(ann.Do("chat-log"), Contains(StartsWith("Bot "))); }, 61);
    town.WaitUntil(
        "a stroll",
        [&] {
            const Lines now = ann.Do("list-bots");
            return !std::ranges::equal(now, spawned, [](const std::string& a, const std::string& b) {
                return glm::distance(Player::ReadPoint(a), Player::ReadPoint(b)) < 3;
            });
        },
        60);
    EXPECT_THAT(ann.Do("chat-log"), Not(Contains(HasSubstr("has arrived"))));

    // The second request comes during the first one's wait, which must not start anybody early.
    server.Do("set-bots 4 dance");
    town.Wait(1);
    server.Do("set-bots 8 dance");
    town.Wait(1.2);
    EXPECT_THAT(server.Do("list-bots"), AllOf(SizeIs(8), Each(EndsWith("-"))));
    town.Wait(0.8);
    EXPECT_THAT(server.Do("list-bots"), Each(EndsWith("emoting")));

    server.Do("set-bots 0");
    town.Wait(1);
    EXPECT_THAT(ann.Do("list-bots"), IsEmpty());
}

// Piled up round the spawn points, every step of every bot would meet all the others.
TEST(Bots, ACrowdArrivesSpreadOutAndNoneOnAnother) {
    constexpr int COUNT = 150;
    Town town;
    const Player server = town.Server();
    std::vector<Vec3> spawns;
    for (int spawn = 1; spawn <= 10; ++spawn)
        spawns.push_back(server.Where(fmt::format("PimletSpawner/Spawn{}", spawn)));
    server.Do("set-bots {}", COUNT);
    town.Wait(1);
    std::vector<Vec3> bots;
    for (const std::string& bot : server.Do("list-bots")) bots.push_back(Horizontal(Player::ReadPoint(bot)));
    ASSERT_THAT(bots, SizeIs(COUNT));

    const auto nearSpawn = std::ranges::count_if(bots, [&](Vec3 bot) {
        return std::ranges::any_of(spawns, [&](Vec3 spawn) { return glm::distance(bot, Horizontal(spawn)) < 3; });
    });
    EXPECT_LT(nearSpawn, COUNT * 2 / 3) << "they stay on the spawn points";
    int touching = 0;
    for (size_t i = 0; i < bots.size(); ++i) {
        for (size_t j = i + 1; j < bots.size(); ++j) touching += glm::distance(bots[i], bots[j]) < 0.4f;
    }
    EXPECT_LT(touching, COUNT / 30);
}

TEST(Bots, LeavingInTheMiddleOfALineIsNoErrorInAnOfflineGame) {
    Town town;
    const Player ann = town.PlayOffline();
    for (int round = 0; round < 5; ++round) {
        ann.Do(R"(admin "bots 60 100")");
        ann.Wait(2);
        ann.Do(R"(admin "bots 0 --dance")");
    }
    EXPECT_THAT(ann.Do("list-bots"), IsEmpty());
}

TEST(Workshop, TheToolsAnswerTheirKeys) {
    Town town;
    Player developer = town.Launch("Dev");
    developer.Do("scene workshop");
    developer.Do("host");
    developer.Do("press \"Keypad 3\" Equals F9");
    EXPECT_THAT(developer.Ask("where PerfBot_70"), Not(IsEmpty()));
    developer.Wait(4);
    EXPECT_TRUE(developer.Sees("REC"));
    developer.Press("F9");
    EXPECT_TRUE(developer.HasLogged("frametime_gles3_71bots_20260101_"));

    developer.Do(R"(press "Keypad 0" "Keypad 8" "Keypad 9" Ctrl+P)");
    for (const char* toggled : {"Neighbours", "Copies", "Recorder"}) {
        EXPECT_EQ(developer.Ask("state {}", toggled), "inactive") << toggled;
    }

    developer.Click("Start the timer");
    developer.WaitFor("29.");
    developer.Click("EchoInput");
    developer.Type("ping");
    developer.Press("Enter");
    developer.WaitFor("0: ping");
    developer.Photograph("workshop");
}

} // namespace
} // namespace pimlet::play
