/*
 * Goes through the title, the menus and the ways into a game, by mouse, keyboard and gamepad, and
 * through the ways of being thrown out again. The first tests check pages, selection, texts and
 * what is kept between two starts. The joining tests then take the server away before, during and
 * after the join, and expect the player to be told and able to try again.
 */
#include <gmock/gmock.h>

#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(FrontEnd, TheTitleLeadsIntoAnOfflineGameAndNameAndSkinAreKept) {
    Town town;
    Player ann = town.Launch("Ann");
    ann.WaitFor("A sunny little island");
    ann.Click("Play");
    ann.Click("NameField");
    // Empties the name field, so that Enter tries to join with no name at all.
    ann.Do("press Ctrl+A Backspace");
    ann.Press("Enter");
    ann.Wait(0.5);
    EXPECT_EQ(ann.Ask("page"), "CREATE_CHARACTER") << "nobody joins without a name";

    ann.Click("NameField");
    // The dash, the accented letter, the outer spaces and the double space are all gone from the
    // name that others see: "Ann Lee".
    ann.Type(" Ann-é  Lee ");
    ann.Click("Skins/Next");
    ann.Click("Join");
    ann.Do("wait-joined");
    EXPECT_THAT(ann.Do("pimlets"), ElementsAre("Ann Lee"));
    EXPECT_EQ(ann.Ask("skin-of"), "1");
    const Vec3 start = ann.PimletAt();
    ann.Hold("W", 0.5);
    EXPECT_GT(glm::distance(ann.PimletAt(), start), 1.5f);
    ann.Quit();

    // Started again under the same name, she finds the settings of the first run: the cleaned
    // name, and the skin that one press of Next had chosen.
    ann = town.Launch("Ann");
    ann.Do("menu");
    ann.Click("Play");
    ann.WaitFor("Ann Lee");
    EXPECT_TRUE(ann.Sees("Mint"));
    ann.Press("Esc");
    ann.Click("Quit");
    EXPECT_FALSE(ann.IsRunning());
}

TEST(FrontEnd, AGamepadAloneGetsIntoTheTown) {
    Town town;
    const Player ann = town.Launch("Ann");
    // Presses a button and checks which control is selected afterwards. The wait lets a page
    // change finish, since the next press goes to whatever is selected then.
    const auto press = [&](const char* button, const char* thenSelected) {
        ann.Press(button);
        ann.Wait(0.4);
        EXPECT_EQ(ann.Ask("selected"), thenSelected) << "after " << button;
    };
    ann.Do("wait-loaded");
    press("Pad South", "Play");
    press("Pad Down", "Settings");
    press("Pad Up", "Play");
    press("Pad South", "Join");
    press("Pad East", "Play");
    press("Pad South", "Join");
    press("Pad Up", "Skins");
    // Right changes the skin and keeps the row selected. That it worked shows at the very end,
    // where the skin is 1.
    press("Pad Right", "Skins");
    press("Pad Up", "RandomName");
    const Lines before = ann.Texts();
    press("Pad South", "RandomName");
    EXPECT_NE(ann.Texts(), before);
    press("Pad Down", "Skins");
    press("Pad Down", "Join");
    ann.Press("Pad South");
    ann.Do("wait-joined");
    EXPECT_EQ(ann.Ask("skin-of"), "1");
}

TEST(FrontEnd, EveryTextFitsInEveryLanguage) {
    Town town;
    const Player ann = town.Launch(
        "Ann", {"--social-url", "https://www.example.org/pimlets", "--social-url", "https://discord.example.com/x",
                "--social-url", "https://a-very-long-domain-name-for-a-social-network.example.org/x"});
    const auto check = [&] {
        ann.Wait(0.6);
        // English comes last on purpose: the clicks after each check look for English words.
        for (const char* language : {"ja", "fr", "es", "pt-BR", "en"}) {
            ann.Do("language {}", language);
            EXPECT_THAT(ann.Do("texts overlay overflowing"), IsEmpty()) << language;
            ann.Photograph(fmt::format("{}_{}", ann.Ask("page"), language));
        }
    };
    ann.Do("wait-loaded");
    check();
    ann.Do("menu");
    check();
    ann.Click("example.org");
    EXPECT_TRUE(ann.HasLogged("Opening https://www.example.org/pimlets"));
    ann.Click("Play");
    check();
}

TEST(Joining, WithNoServerTheOfflineWindowShowsAfterFiveSeconds) {
    Town town;
    const Player ann = town.Launch("Ann", town.ConnectOptions());
    ann.Do("menu");
    ann.Click("Play");
    ann.Click("Join");
    ann.Wait(5);
    // Up to the fifth second the game is still trying, and the window must come within the second
    // after that.
    EXPECT_EQ(ann.Ask("page"), "JOIN_SERVER");
    ann.WaitFor("Server offline", 1);
    ann.Wait(0.6);
    ann.Photograph("server_offline");
    ann.Click("OK");

    // The same running game must be able to join once there is a server.
    town.StartServer();
    ann.Do("join");
}

TEST(Joining, AConnectionLostDuringTheFadeLeadsBackToTheMenu) {
    Town town;
    const Player server = town.Server();
    const Player ann = town.Launch("Ann", town.ConnectOptions());
    ann.Do("menu");
    ann.Click("Play");
    ann.Click("Join");
    // The drop has to fall between the server letting her in and her screen having faded, so the
    // server's own list is the signal, not her page.
    town.WaitUntil("the server to let her in", [&] { return !server.Do("pimlets").empty(); });
    server.Do("drop-clients");
    ann.WaitFor("Server offline", 2);
    ann.Wait(1);
    EXPECT_EQ(ann.Ask("page"), "MAIN_MENU");
}

TEST(Joining, BeingDroppedTenTimesLeaksNothing) {
    Town town;
    const Player ann = town.Join("Ann");
    const Player server = town.Server();
    const auto dropAndReturn = [&] {
        server.Do("drop-clients");
        ann.WaitFor("Disconnected");
        ann.Click("OK");
        ann.Do("join");
    };
    // Effects and chat lines take a while to go back to their pools. The concert fills its own as the song goes on.
    const auto census = [&] {
        town.Wait(3);
        return Lines{ann.Ask("census Concert"), server.Ask("census")};
    };
    // Once before counting, so that what is made on a first return and then kept is not taken for
    // a leak. Nine more follow, which makes ten.
    dropAndReturn();
    const Lines atFirst = census();
    // The count of objects must be the same afterwards in both the game and the server; a single
    // object left behind each time would show as nine.
    for (int drops = 1; drops < 10; ++drops) dropAndReturn();
    EXPECT_EQ(census(), atFirst);
    EXPECT_THAT(server.Do("pimlets"), ElementsAre("Ann"));
}

} // namespace
} // namespace pimlet::play
