#include <gmock/gmock.h>

#include "play/fixture/console.h"

namespace pimlet::play {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

TEST(Notices, ARankUpWaitsForTheAchievementAndOnlyOneReasonShowsAtATime) {
    Town town;
    const Player ann = town.Launch("Ann");
    ann.Do("menu");

    ann.Do("notice achievement Splash \"Fall into the fountain\"");
    ann.Do("notice rank SILVER");
    ann.Wait(2);
    EXPECT_FALSE(ann.Sees("Rank up!"));
    ann.Do("wait-gone Splash");
    ann.Wait(0.5);
    EXPECT_FALSE(ann.Sees("Rank up!"));
    ann.WaitFor("with 80 points", 0.5);
    EXPECT_THAT(ann.Do("texts overlay").back(), testing::HasSubstr("with 80 points")) << "drawn over the page";

    ann.Do("notice Kicked <size=900>spam");
    ann.Do("notice update 9.9.9");
    ann.Wait(0.5);
    EXPECT_THAT(ann.Do("texts overlay"),
                Contains("An administrator removed you from the server.  Reason: <size=900>spam"));
    EXPECT_FALSE(ann.Sees("Update available"));
    ann.Do("notice ServerUnreachable");
    ann.WaitFor("Server offline", 1);
}

TEST(Notices, AWindowThatIsStillOpenWhenTheHudComesCanBeClickedAway) {
    Town town;
    const Player ann = town.Launch("Ann");
    ann.Do("menu");
    ann.Click("Play");
    ann.Click("Join");
    ann.Do("notice update 9.9.9");
    ann.Do("wait-joined");
    ann.Click("OK");
    ann.Do("wait-gone \"Update available\" 1");

    const Vec3 start = ann.PimletAt();
    ann.Hold("S", 0.5);
    EXPECT_GT(glm::distance(ann.PimletAt(), start), 1);
}

// However long its text, a window keeps its button on the screen, and the text scrolls.
TEST(Notices, AKickWithALongReasonCanBeTappedAwayOnAPhone) {
    Town town;
    std::string words;
    for (int word = 0; word < 450; ++word) words += "word ";
    const Player ann = town.Join("Ann", {"--platform", "mobile"});
    const std::string reply = Console(town, "kick 0 " + words);
    EXPECT_THAT(reply, testing::EndsWith("word…"));
    EXPECT_LT(reply.size(), 260u);
    ann.WaitFor("Reason: word");
    ann.Wait(0.5);
    ann.Photograph("kicked_on_a_phone");
    ann.Click("OK");
    ann.Do("wait-gone Kicked 1");

    ann.Do("notice Kicked {}", Quoted(words));
    ann.Wait(0.5);
    EXPECT_THAT(ann.Do("texts overlay"), Contains(testing::HasSubstr("word…")));
    ann.Click("OK");
    ann.Do("wait-gone Kicked 1");
}

// A toast stands under the shortcut buttons, where pages and the emote wheel have things of their own.
TEST(Notices, AToastWaitsForThePagesAndTheWheelThatItWouldCover) {
    Town town;
    const Player ann = town.PlayOffline("Ann");
    // A toast that is showing when such a page opens makes way, and comes back when it closes.
    ann.Do("notice achievement Splash \"Fall into the fountain\"");
    ann.WaitFor("Fall into the fountain", 2);
    ann.Do("press J");
    ann.Wait(0.5);
    EXPECT_FALSE(ann.Sees("Fall into the fountain"));
    ann.Do("press Escape");
    ann.WaitFor("Fall into the fountain", 2);
    ann.Do("wait-gone Splash 10");

    const struct {
        const char *open, *close;
    } covered[] = {{"press J", "press Escape"},
                   {"down Q", "up Q"},
                   {"down Tab", "up Tab"},
                   {"press Escape\nclick Settings", "press Escape"}};
    for (const auto& [open, close] : covered) {
        for (const std::string& line : Split(open, '\n')) ann.Do("{}", line);
        ann.Wait(0.5);
        ann.Do("notice achievement Splash \"Fall into the fountain\"");
        ann.Wait(1);
        EXPECT_FALSE(ann.Sees("Fall into the fountain")) << open;
        ann.Do("{}", close);
        ann.WaitFor("Fall into the fountain", 2);
        ann.Do("wait-gone Splash 10");
    }
}

// The player list has its title and first rows where the banner stands.
TEST(Notices, TheBannerWaitsForThePlayerListWithTheRestOfItsTime) {
    Town town;
    const Player ann = town.PlayOffline("Ann");
    // The chat log's copy of it starts with the banner's label.
    const auto banner = Contains("Concert at the stage");
    ann.Do("down Tab");
    ann.Do("admin msg Concert at the stage");
    ann.Wait(1);
    EXPECT_THAT(ann.Do("texts overlay"), AllOf(Contains("Players (1)"), Not(banner)));
    ann.Wait(7);
    ann.Do("up Tab");
    ann.Wait(1);
    EXPECT_THAT(ann.Do("texts overlay"), AllOf(Not(Contains("Players (1)")), banner));
    ann.Wait(6);
    EXPECT_THAT(ann.Do("texts overlay"), Not(banner));
}

// The toasts are asked for their words again, whether they show at the change or come back after a page.
TEST(Notices, AToastSpeaksTheLanguageThatThePlayerSwitchesTo) {
    Town town;
    const Player ann = town.PlayOffline("Ann");
    ann.Do("achieve PRISON");
    ann.WaitFor("Behind Bars", 2);
    ann.Do("language fr");
    ann.Wait(0.2);
    EXPECT_TRUE(ann.Sees("Derrière les barreaux"));
    EXPECT_FALSE(ann.Sees("Behind Bars"));

    ann.Do("press J");
    ann.Wait(0.5);
    ann.Do("language en");
    ann.Do("press Escape");
    ann.Do("wait-page HUD"); // the page's own card says it too, now in English
    ann.WaitFor("Behind Bars", 2);
    ann.Do("wait-gone \"Behind Bars\" 10");

    ann.Do("notice rank SILVER");
    ann.WaitFor("Rank up!", 3);
    ann.Do("language fr");
    ann.Wait(0.2);
    EXPECT_TRUE(ann.Sees("Nouveau rang"));
}

// The banner stands between the toasts at the top, or under them and the shortcut buttons where the screen is narrow.
TEST(Notices, TheBannerKeepsClearOfTheToastsAndTheShortcutButtons) {
    Town town;
    const Player ann = town.PlayOffline("Ann");
    for (const auto& [width, height] : {std::pair(1280, 720), {1024, 768}, {768, 1024}, {720, 1280}, {1080, 2400}}) {
        ann.Do("size {} {}", width, height);
        ann.Do("admin msg The concert starts in five minutes at the stage");
        ann.Do(R"(notice achievement "First Steps" "Finish the tutorial")");
        ann.Do(R"(notice newcomer "Bob joined the town")");
        ann.Wait(1);
        const Rect banner = ann.RectOf("AnnouncementBanner/Panel");
        EXPECT_TRUE(banner.min.x >= 0 && banner.max.x <= width) << width << " x " << height;
        for (const char* other : {"AchievementToast", "NewPlayerToast", "PauseButton", "AchievementsButton"}) {
            EXPECT_TRUE(banner.Intersection(ann.RectOf(other)).IsEmpty())
                << other << " at " << width << " x " << height;
        }
        ann.Wait(15);
    }
}

TEST(Notices, EveryWindowFitsInEveryLanguage) {
    Town town;
    const Player ann = town.Launch("Ann", {"--download-url", "https://example.org/download"});
    ann.Do("menu");
    for (const char* language : {"en", "ja", "fr", "es", "pt-BR"}) {
        ann.Do("language {}", language);
        for (const char* notice : {"ServerUnreachable", "ConnectionLost", "VersionTooOld 9.0.0", "update 9.9.9"}) {
            ann.Do("notice {}", notice);
            ann.Wait(0.4);
            EXPECT_THAT(ann.Do("texts overlay overflowing"), IsEmpty()) << language << ' ' << notice;
            ann.Click("Confirm");
            ann.Wait(0.3);
        }
    }
}

} // namespace
} // namespace pimlet::play
