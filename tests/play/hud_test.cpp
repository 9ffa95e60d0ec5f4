/*
 * Drives whole games through key, pad, mouse and finger input, then compares the page, the shown
 * texts and the object states that come back with what a player should see. Each test builds its
 * own Town, writes any save before the player who reads it starts, and then joins or plays
 * offline. Players are declared after their Town, so they are destroyed before it. Input needs
 * time to show, so an expectation mostly follows a wait for a page, a text or some seconds.
 */
#include <gmock/gmock.h>

#include "play/fixture/console.h"

namespace pimlet::play {
namespace {

using namespace testing;

const Lines MOBILE = {"--platform", "mobile"};

// Call this from the HUD only: on the pause page itself, Escape goes back to the HUD and the wait
// for PAUSE would not be met.
void OpenPause(const Player& player) {
    player.Press("Escape");
    player.Do("wait-page PAUSE");
}

// Drags finger 0 along x 400, centred on y 330: 380 runs from 140 to 520, and -380 runs the same
// way back. Both ends lie inside the smallest windows used here, 600 wide or 720 high.
void Swipe(const Player& player, int pixels) {
    for (int y : {330 - pixels / 2, 330 + pixels / 2}) {
        player.Do("finger 0 400 {}", y);
        player.Wait(0.4);
    }
    player.Do("lift 0");
    player.Do("step");
}

TEST(Hud, ThePauseMenuUnsticksAndDisconnects) {
    Town town;
    Player bob = town.Join("Bob"), ann = town.Join("Ann");
    // Starts Ann at x 20, outside the range checked below, so an x under 10 shows that Unstuck has
    // moved her.
    ann.Do("teleport 20 0 -25");
    OpenPause(ann);
    EXPECT_THAT(ann.Texts(),
                IsSupersetOf<Matcher<std::string>>({"Online: 2", StartsWith("FPS: "), StartsWith("Ping: ")}));
    EXPECT_FALSE(ann.Sees("Go home"));
    ann.Click("Unstuck");
    ann.Wait(2);
    EXPECT_EQ(ann.Ask("page"), "HUD");
    EXPECT_LT(std::abs(ann.PimletAt().x), 10);

    // The braces copy both players into a list that lives as long as the loop, so Cid's game lasts
    // through his turn. The same steps thus cover a joined and an offline game.
    for (const Player& player : {ann, town.PlayOffline("Cid")}) {
        OpenPause(player);
        player.Click("Disconnect");
        player.Wait(1);
        EXPECT_EQ(player.Ask("page"), "MAIN_MENU");
        EXPECT_FALSE(player.Sees("Disconnected"));
        // Bob's list at the end depends on this: Ann has just left and must be back in the town to
        // be counted. Cid, who played offline, must not turn up there.
        player.Do("join");
    }
    EXPECT_THAT(bob.Do("pimlets"), UnorderedElementsAre("Ann", "Bob"));
}

TEST(Hud, SettingsActAtOnceAndComeBackAfterARestart) {
    Town town;
    // 7 and 99 are no valid choices and must fall back, to 1 sample and a cap of 120, while the 0
    // for Sfx is a real value and has to survive as it is.
    town.WriteSave("Ann", R"({"SETTINGS_ANTIALIASING": 7, "SETTINGS_FRAMERATE_INDEX": 99, "SFX_VOLUME": 0})");
    Player ann = town.PlayOffline("Ann");
    EXPECT_THAT(ann.Do("settings"), IsSupersetOf({"quality High, bloom true, samples 1",
                                                  "frame cap 120, vsync true, Windowed", "Sfx 0", "Music 0.8"}));

    OpenPause(ann);
    // Each click moves one setting a single step from the values above: High to Medium, which also
    // drops bloom, 1 sample to 2, 120 to -1, Windowed to Borderless, vsync off and reduced
    // flashing on.
    for (const char* control : {"Settings", "Quality/Previous", "Antialiasing/Next", "Framerate/Next",
                                "ScreenMode/Next", "VSync", "ReduceFlashing"}) {
        ann.Click(control);
    }
    ann.Do("size 1000 700");
    ann.Wait(0.1);
    EXPECT_TRUE(ann.Sees("1000 × 700")) << "the Resolution row follows a window dragged to another size";
    // The pad does the rest: one tab on, down and left takes Music from 0.8 to 0.75. Another tab
    // on, right raises the sensitivity to 1.1, and down and South turn invert on.
    ann.Do(R"(press "Right Shoulder" "Pad Down" "Pad Left" "Right Shoulder" "Pad Right" "Pad Down" "Pad South")");
    const Lines chosen = ann.Do("settings");
    EXPECT_THAT(chosen, ElementsAre("quality Medium, bloom false, samples 2", "frame cap -1, vsync false, Borderless",
                                    "sensitivity 1.1, invert true", "reduce flashing true", "Master 0.8", "Music 0.75",
                                    "Sfx 0", "Voice 0.8", "UI 0.8"));
    // Ann has to quit before the second start, which must read back from her save exactly the
    // lines seen here.
    ann.Quit();
    EXPECT_EQ(town.PlayOffline("Ann").Do("settings"), chosen);
}

TEST(Hud, ThePauseMenuSpeaksANewLanguageAtOnce) {
    Town town;
    town.WriteSave("Ann", R"({"MINIGAME_POINTS_KEY": 250})");
    Player ann = town.Join("Ann");
    OpenPause(ann);
    EXPECT_TRUE(ann.Sees("GOLD"));
    // The menu stays open through the change, so texts already on screen must be replaced, not
    // just those made later. Hence both checks: the new word is there and the old one is gone.
    ann.Do("language ja");
    ann.Wait(0.2);
    EXPECT_TRUE(ann.Sees("ゴールド"));
    EXPECT_FALSE(ann.Sees("GOLD"));
}

// Whatever shows when the language changes follows at once: the player list held open, the achievements' cards, the
// announcement banner. The banner waits while a page over the HUD has its title where it stands.
TEST(Hud, EveryShownTextSpeaksANewLanguageAtOnce) {
    Town town;
    Player ann = town.Join("Ann");
    ann.Do("down Tab");
    ann.WaitFor("Players (1)");
    ann.Do("language ja");
    ann.WaitFor("プレイヤー (1)", 1);
    ann.Do("up Tab");
    // Leaves out the count, so the wait covers the title whatever number stands in it.
    ann.Do("wait-gone プレイヤー");

    ann.Press("J");
    ann.Do("wait-page ACHIEVEMENTS");
    ann.WaitFor("はじめの一歩");
    // Goes from Japanese back to English, so the cards are tested in the other direction from the
    // player list.
    ann.Do("language en");
    ann.WaitFor("First Steps", 1);
    EXPECT_FALSE(ann.Sees("はじめの一歩"));
    ann.Press("J");
    ann.Do("wait-page HUD");

    OpenPause(ann);
    ann.Click("Settings");
    EXPECT_THAT(Console(town, "msg hello\n"), Not(HasSubstr("ERROR")));
    // Leaves the banner time to appear, as otherwise its absence would prove nothing.
    ann.Wait(2);
    EXPECT_THAT(ann.Texts(), Not(Contains("hello"))) << "the settings' title and tabs stay clear";
    ann.Press("Escape");
    ann.Do("wait-page PAUSE");
    ann.Press("Escape");
    ann.Do("wait-page HUD");
    ann.Wait(0.5);
    EXPECT_THAT(ann.Texts(), Contains("hello")) << "the banner shows once the page is gone";
    ann.Do("language ja");
    ann.Wait(0.2);
    // Only the banner's heading is translated; "hello" is the sender's own text.
    EXPECT_THAT(ann.Texts(), Contains("お知らせ"));
}

TEST(Hud, AnUnlockLightsTheDotAndItsCardIsNewOnce) {
    Town town;
    Player ann = town.PlayOffline();
    ann.Do("achieve PRISON");
    ann.WaitFor("Behind Bars");
    EXPECT_EQ(ann.Ask("state AchievementsButton/Content/NewDot"), "active");

    // Enter opens the chat, which must swallow the keys that follow. Outside it J opens the
    // achievements, H hides the HUD, Q opens the wheel and Tab the player list. The last key,
    // Escape, leaves the chat, so the H below acts on the HUD again.
    ann.Press("Enter");
    ann.Do("press J H Q Tab Escape");
    EXPECT_EQ(ann.Ask("page"), "HUD") << "those keys were the chat's";
    ann.Press("H");
    EXPECT_FALSE(ann.Sees("to chat"));

    // The first visit shows the mark once and uses it up, so the second visit must find none.
    for (bool isNew : {true, false}) {
        ann.Press("J");
        ann.Wait(1.5);
        EXPECT_THAT(ann.Texts(), Contains("NEW").Times(isNew ? 1 : 0));
        ann.Press("J");
        ann.Do("wait-page HUD");
    }
    EXPECT_EQ(ann.Ask("state AchievementsButton/Content/NewDot"), "inactive");
    EXPECT_TRUE(ann.Sees("to chat")) << "a page brings a hidden HUD back";
}

TEST(Hud, ThePlayerListStartsWithOneselfAndTheWheelPlaysWhatIsPicked) {
    Town town;
    town.WriteSave("Cid", R"({"MINIGAME_POINTS_KEY": 700})");
    Player bob = town.Join("Bob"), cid = town.Join("Cid"), ann = town.Join("Ann");
    town.Server().Do("set-bots 3");
    ann.Wait(2);
    ann.Do("down Tab");
    ann.WaitFor("Players (3)");
    const Lines texts = ann.Do("texts overlay");
    const auto title = std::ranges::find(texts, "Players (3)");
    // Takes the six texts after the title, a name and its points for three rows. Ann leads as the
    // one looking; Cid's 700 then beats Bob's 0, although Bob joined first. The wait for the title
    // must come before this, since the iterators count on it being found.
    EXPECT_THAT(Lines(title + 1, title + 7), ElementsAre("Ann", "0", "Cid", "700", "Bob", "0"));
    ann.Do("up Tab");
    ann.Do("wait-gone Players");

    ann.Do("down Q");
    ann.Do("hover Sit");
    ann.Wait(0.2);
    EXPECT_FALSE(ann.Sees("Levitate"));
    // Letting go of Q plays the emote under the pointer. The pose is asked of Bob, so it must have
    // reached another player's game.
    ann.Do("up Q");
    ann.Wait(1);
    EXPECT_EQ(bob.Ask("pose Ann"), "Sit");
    EXPECT_EQ(ann.Ask("state JumpButton"), "inactive") << "the touch controls are for phones";

    cid.Do("down \"Left Shoulder\"");
    cid.WaitFor("Levitate");
    cid.Do("stick right 0 1");
    cid.Wait(0.2);
    // The stick returns to the centre before the shoulder is released, and the pick must outlast
    // that.
    cid.Do("stick right 0 0");
    cid.Do("up \"Left Shoulder\"");
    cid.Wait(0.5);
    EXPECT_EQ(bob.Ask("pose Cid"), "Wave");

    EXPECT_THAT(Console(town, "msg hello\n"), Not(HasSubstr("ERROR")));
    ann.WaitFor("ANNOUNCEMENT");
    ann.Wait(0.5);
    ann.Photograph("announcement");
    EXPECT_THAT(ann.Texts(), Contains("hello"));
    ann.Wait(7);
    EXPECT_THAT(ann.Texts(), Not(Contains("hello")));
}

TEST(Hud, TheBoardScrollsAHugeListOnAFewRows) {
    Town town;
    std::string entries;
    // Points fall by one per entry, from 10,200 for Player1 to 201 for Player10000, so a player's
    // number is also the rank.
    for (int i = 0; i < 10'000; ++i) {
        entries += fmt::format(R"({}{{"Name": "Player{}", "AchievementPoints": {}}})", i ? "," : "", i + 1, 10'200 - i);
    }
    town.WriteSave("server", fmt::format(R"({{"LEADERBOARD_DATA_SERVER_KEY": [{}]}})", entries));
    Player ann = town.Join("Ann");
    ann.Do("teleport -14 0 11");
    ann.WaitFor("Online now");
    ann.Do("fps 10");
    ann.WaitFor("All time", 25);
    ann.WaitFor("Player15", 30);
    ann.Photograph("leaderboard");
    // Contains compares whole texts, so a visible Player20 would not count as Player2.
    EXPECT_THAT(ann.Do("texts world"), AllOf(Contains("#14"), Contains("Player5"), Not(Contains("Player2"))));
    // Thirteen rows serve all 10,000 entries. Thirteen rows ending at Player15 begin at Player3,
    // which agrees with Player2 having scrolled away.
    EXPECT_THAT(ann.Do("tree Lists/Window/Rows 2"), SizeIs(1 + 13));
}

TEST(Hud, FingersWalkLookJumpAndEmote) {
    Town town;
    Player ann = town.PlayOffline("Ann", MOBILE);
    ann.Do("teleport 0 0 -20 0");
    ann.Do("orbit 0");
    ann.Do("finger 1 150 200");
    ann.Do("finger 2 800 400");
    // Both fingers must have landed before they move, so that the new positions count as drags
    // from here.
    ann.Do("step");
    ann.Do("finger 1 150 300");
    ann.Wait(0.5);
    EXPECT_GT(ann.PimletAt().z, -19);
    EXPECT_NEAR(ann.PimletAt().x, 0, 0.05);
    // Finger 1 still holds the stick, so turning the camera bends the walk: x, which stayed near 0
    // before, now grows.
    ann.Do("finger 2 1100 400");
    ann.Wait(0.5);
    ann.Photograph("touch_hud");
    EXPECT_GT(ann.PimletAt().x, 0.5) << "the camera has turned right";
    ann.Do("lift 1");
    ann.Do("lift 2");

    ann.Click("JumpButton");
    ann.Wait(0.2);
    EXPECT_GT(ann.PimletAt().y, 0.2);
    ann.Wait(1);
    ann.Click("EmoteTouchButton");
    ann.WaitFor("Pick an emote");
    EXPECT_EQ(ann.Ask("state JumpButton"), "inactive");
    ann.Click("Sit");
    ann.Wait(1);
    EXPECT_EQ(ann.Ask("pose"), "Sit");
    EXPECT_EQ(ann.Ask("state JumpButton"), "active");

    // A prop cannot crouch, so it is offered no button for it.
    ann.Hold("W", 0.2);
    EXPECT_EQ(ann.Ask("state CrouchButton"), "active");
    // 0 puts a disguise on and -1 takes it off again.
    ann.Do("ask-disguise 0");
    ann.Wait(1);
    EXPECT_EQ(ann.Ask("state CrouchButton"), "inactive");
    ann.Do("ask-disguise -1");
    ann.Wait(1.5);
    EXPECT_EQ(ann.Ask("state CrouchButton"), "active");

    ann.Do("cinematic show");
    // The first tap only brings up the hint; the second one skips.
    ann.Do("click-at 640 360");
    ann.WaitFor("Tap to skip");
    EXPECT_EQ(ann.Ask("cinematic"), "playing") << "the tap came too early";
    ann.Do("click-at 640 360");
    ann.Do("step");
    EXPECT_EQ(ann.Ask("cinematic hide"), "skipped");
}

// Held upright, a phone has no room for the chat's bar between the stick and the buttons at the bottom right: the bar
// runs along the bottom, and the touch controls stand on it.
TEST(Hud, TheChatKeepsClearOfTheTouchControlsOnEveryScreen) {
    Town town;
    const Player ann = town.PlayOffline("Ann", MOBILE);
    // Only the first pair names its type, as the list's element type is deduced from it.
    for (const auto& [width, height] : {std::pair(1280, 720), {1024, 768}, {768, 1024}, {720, 1280}, {1080, 2400}}) {
        ann.Do("size {} {}", width, height);
        ann.Wait(0.2);
        const std::string screen = fmt::format("{} x {}", width, height);
        for (const char* chat : {"ChatInput", "ChatHistoryButton", "TempPanel"}) {
            const Rect rect = ann.RectOf(chat);
            EXPECT_TRUE(rect.min.x >= 0 && rect.min.y >= 0 && rect.max.x <= width && rect.max.y <= height)
                << chat << " is cut off at " << screen;
            for (const char* control :
                 {"Stick/Base", "JumpButton", "CrouchButton", "EmoteTouchButton", "CameraButton"}) {
                EXPECT_TRUE(rect.Intersection(ann.RectOf(control)).IsEmpty())
                    << chat << " and " << control << " at " << screen;
            }
        }
    }
    // The loop leaves the window at 1080 by 2400, so the chat is used on the tallest screen.
    ann.Click("Tap to chat");
    ann.Type("Hello!");
    ann.Press("Enter");
    ann.WaitFor("Ann: Hello!");
}

// Also in windows narrower than square, and on phones held upright.
TEST(Hud, EveryPageFitsInEveryLanguage) {
    const struct {
        bool mobile;
        int width, height;
    } screens[] = {{false, 1280, 720}, {false, 768, 1024}, {false, 720, 1280}, {false, 600, 800}, {false, 1080, 2400},
                   {true, 1280, 720},  {true, 768, 1024},  {true, 720, 1280},  {true, 600, 800},  {true, 1080, 2400}};
    for (const auto& [mobile, width, height] : screens) {
        Town town;
        town.WriteSave("Ann", R"({"MINIGAME_POINTS_KEY": 700})");
        Player ann = town.PlayOffline("Ann", mobile ? MOBILE : Lines{});
        ann.Do("size {} {}", width, height);
        for (const char* language : {"en", "ja", "fr", "es", "pt-BR"}) {
            const auto check = [&](const char* view) {
                ann.Wait(0.6);
                // Names the photograph and the failure alike, for example
                // mobile_720x1280_wheel_ja.
                const std::string where =
                    fmt::format("{}_{}x{}_{}_{}", mobile ? "mobile" : "desktop", width, height, view, language);
                ann.Photograph(where);
                EXPECT_THAT(ann.Do("texts overlay overflowing"), IsEmpty()) << where;
            };
            const auto checkScrolling = [&](const char* view) {
                for (int screen = 0; screen < 3; ++screen) {
                    check(view);
                    Swipe(ann, 380);
                }
                // One swipe more than went down, to end at the top for whatever comes next.
                for (int screen = 0; screen < 4; ++screen) Swipe(ann, -380);
            };
            ann.Do("language {}", language);
            const auto toggleWheel = [&] { mobile ? ann.Click("EmoteTouchButton") : ann.Press("Middle Mouse Button"); };
            toggleWheel();
            check("wheel");
            toggleWheel();
            ann.Wait(0.2);
            mobile ? ann.Click("PauseButton") : ann.Press("Escape");
            check("pause");
            // From here on controls are clicked by object names, which stay the same when the
            // language changes their labels.
            ann.Click("Panel/Settings");
            ann.Click("SoundTab");
            check("sound");
            ann.Click("ControlsTab");
            checkScrolling("controls");
            ann.Click("GraphicsTab");
            check("graphics");
            ann.Click("Footer/Back");
            ann.Click("Panel/Achievements");
            checkScrolling("achievements");
            ann.Click("Footer/Close");
            ann.Click("Panel/Resume");
            // The next language starts with the wheel, so each round has to end on the HUD.
            ann.Do("wait-page HUD");
        }
    }
}

} // namespace
} // namespace pimlet::play
