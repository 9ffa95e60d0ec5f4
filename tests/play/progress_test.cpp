/*
 * Checks what games and servers keep in their save folders, and what they make of saves that are
 * good, damaged or already in use. A test writes a JSON save before it starts the game that reads
 * it, plays, and then looks at the screen, the log or the file. Where a test provokes an error, it
 * first names the log text with AllowError. Restarting under the same name reuses the folder,
 * which is how the tests see what was remembered.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <map>

#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using namespace testing;

// Takes a player's name or "server". A file that cannot be opened gives an empty string, so the
// caller's matcher fails and nothing is thrown.
std::string ReadSave(const Town& town, const std::string& name) {
    std::ifstream file(town.DataDirOf(name) / "SaveFileV5.json");
    return {std::istreambuf_iterator(file), {}};
}

TEST(Progress, JoiningWithARankIsQuietButReachingOneIsCelebrated) {
    Town town;
    // The stored points and one for each full minute played make her total: 7245.5 / 60 is 120
    // whole minutes, and 479 + 120 = 599, one short of Diamond.
    town.WriteSave("Ann", R"({"MINIGAME_POINTS_KEY": 479, "PLAY_TIME_KEY": 7245.5})");
    town.WriteSave("Cid", R"({"MINIGAME_POINTS_KEY": 700})");
    Player bob = town.Join("Bob"), ann = town.Join("Ann");
    bob.WaitFor("Ann just arrived in town.");
    // Cid comes with more points than Diamond takes, so his arrival would set off a celebration if
    // ranks held at joining counted as reached.
    town.Join("Cid").Quit();
    town.Wait(3);
    EXPECT_FALSE(ann.Sees("Rank up!"));
    EXPECT_THAT(ann.Do("chat-log"), Not(Contains(HasSubstr("reached"))));
    EXPECT_THAT(bob.Do("chat-log"), Not(Contains(HasSubstr("reached"))));

    // A minute of play is her 600th point.
    ann.WaitFor("You reached Diamond with 600 points.", 65);
    ann.Wait(0.5);
    ann.Photograph("rank_up");
    EXPECT_THAT(ann.Do("chat-log"), Contains(HasSubstr("New skins unlocked")));
    bob.WaitFor("Ann reached the Diamond rank!");

    // A rank passed with points to spare says how many she has, not how many it takes.
    bob.Do("add-points 25");
    // The text stops after the 2 because minutes played count as well: 25 may have become 26 by
    // now.
    bob.WaitFor("You reached Bronze with 2");
    EXPECT_FALSE(bob.Sees("with 10 points"));
    // The stored 7245.5 seconds and the minute just played.
    EXPECT_THAT(ReadSave(town, "Ann"), HasSubstr("7305.5"));
    // Cid still counts after leaving: the number is of players who ever came, not of those
    // present.
    EXPECT_THAT(ReadSave(town, "server"), HasSubstr("\"TOTAL_PLAYER_COUNT\": 3"));
}

TEST(Progress, SurvivesAGarbledSaveAndASecondCopyOfTheGame) {
    Town town;
    town.AllowError("is unreadable, setting it aside");
    town.WriteSave("Ann", R"({"PLAY_TIME_KEY": 7200})");
    // A full session on the good save, so that there is a backup to restore once the file is
    // overwritten with garbage.
    town.PlayOffline("Ann").Quit();
    town.WriteSave("Ann", "garbage");

    Player ann = town.PlayOffline("Ann");
    EXPECT_TRUE(ann.HasLogged("restored from the backup"));
    ann.Wait(2);
    const std::string saved = ReadSave(town, "Ann");
    EXPECT_THAT(saved, HasSubstr("\"PLAY_TIME_KEY\": 7200"));

    Player twin = town.PlayOffline("Ann");
    twin.WaitFor("THE GAME IS ALREADY OPEN ON THIS COMPUTER");
    twin.Quit();
    // Ann's game is still running, so this holds only while neither copy changes the file between
    // the two reads.
    EXPECT_EQ(ReadSave(town, "Ann"), saved);
}

// Every file in a save folder with what it holds, but the log, which every copy writes.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
    // Keyed by name, so two snapshots compare equal whatever order the folder is listed in, and an
    // added, removed or changed file makes them differ.
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name == "game.log") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        contents[name] = std::string(std::istreambuf_iterator<char>(file), {});
    }
    return contents;
}

TEST(Saves, ASecondServerOnTheSameFolderWritesNothing) {
    Town town;
    town.AllowError("The stored leaderboard is damaged");
    town.AllowError("Failed to load 'LEADERBOARD_DATA_SERVER_KEY'");
    town.WriteSave("server", R"({"LEADERBOARD_DATA_SERVER_KEY": 7, "SERVER_CONNECTION_MESSAGE": "Hi"})");
    // The first server must own the folder and have set the damaged leaderboard aside before the
    // snapshot, or its own writes would look like the second one's.
    town.Server().Wait(1);
    const auto before = FolderContents(town.DataDirOf("server"));
    EXPECT_EQ(std::ranges::count_if(before,
                                    [](const auto& file) { return file.first.find(".corrupt-") != std::string::npos; }),
              1);

    Town::OtherServer twin = town.StartAnotherServer("server");
    EXPECT_TRUE(twin.server.HasLogged("Another game server already uses the save, saving disabled for this session"));
    const std::string saves = (town.DataDirOf("server") / "SaveFileV5.json").string();
    EXPECT_TRUE(twin.server.HasLogged("The stored leaderboard is damaged: " + saves +
                                      ". Copy: (not copied: another copy of the game owns the folder)"));
    // A player there earns an entry on the board, votes and takes a house, none of which it may keep.
    town.WriteSave("Bob", R"({"MINIGAME_POINTS_KEY": 100})");
    // The options lead Bob to the second server; without them he would not be playing on the one
    // under test.
    Player bob = town.Launch("Bob", twin.connectOptions);
    bob.Do("join Bob");
    bob.Do("teleport -17 0 9 -90");
    bob.Do("send-vote \"Snack poll\" 1");
    bob.Do("add-points 200");
    bob.Do("enter-house 0");
    bob.Wait(1);
    bob.Do("ask-claim 0");
    town.Wait(2);
    EXPECT_TRUE(twin.server.HasLogged("claimed house #0"));
    // 100 stored points and the 200 added. The second server does keep a board while it runs, so
    // there is something that it could wrongly write.
    EXPECT_THAT(bob.Do("all-time-leaderboard"), ElementsAre("Bob 300 online"));
    bob.Quit();
    // Gives saves that come with time a chance to run, and quitting gives those made at the end
    // one.
    twin.server.Do("skip-ahead 60");
    twin.server.Quit();
    EXPECT_EQ(FolderContents(town.DataDirOf("server")), before);
}

TEST(Saves, ADamagedSettingTakesItsDefault) {
    Town town;
    town.AllowError("Failed to load");
    town.WriteSave("Ann", R"({"MASTER_VOLUME": 1e300, "SFX_VOLUME": "loud", "MUSIC_VOLUME": 30})");
    Player ann = town.PlayOffline("Ann");
    // Volumes are stored from 0 to 100 and listed as fractions, so 30 reads 0.3. The two damaged
    // values fall back to 0.8 without taking the good one with them.
    EXPECT_THAT(ann.Do("settings"), IsSupersetOf({"Master 0.8", "Sfx 0.8", "Music 0.3"}));
    EXPECT_TRUE(ann.HasLogged("Failed to load 'SFX_VOLUME'"));
    ann.Quit();

    town.WriteSave("Bob", R"({"MASTER_VOLUME": null, "MUSIC_VOLUME": null, "SELECTED_USERNAME": null})");
    Player bob = town.PlayOffline("Bob");
    EXPECT_THAT(bob.Do("settings"), IsSupersetOf({"Master 0.8", "Music 0.8"}));
    EXPECT_TRUE(bob.HasLogged("Failed to load 'MASTER_VOLUME'"));

    // An empty name is drawn afresh, as a missing one is, and a volume far out of range is damage too.
    town.WriteSave("Cat", R"({"UI_VOLUME": -99999999999, "VOICE_VOLUME": 101, "SELECTED_USERNAME": " "})");
    const Player cat = town.Launch("Cat");
    cat.Do("menu");
    // No name is typed on the way, so joining relies on the one drawn in place of the blank.
    cat.Click("Play");
    cat.Click("Join");
    cat.Do("wait-joined");
    EXPECT_THAT(cat.Do("settings"), IsSupersetOf({"UI 0.8", "Voice 0.8"}));
    EXPECT_TRUE(cat.HasLogged("Failed to load 'UI_VOLUME'") && cat.HasLogged("Failed to load 'VOICE_VOLUME'"));
}

TEST(Language, AFrenchSystemStartsInEnglishWithOneHint) {
    Town town;
    town.SetSystemLanguage("fr_FR.UTF-8");
    Player ann = town.PlayOffline("Ann");
    ann.WaitFor("Astuce : le jeu est disponible en français");
    ann.Do("camera 14 2.5 13  14 2.5 20");
    // The sign in the town is still in English, so only the hint speaks French.
    ann.WaitFor("Town Crier");

    // The way that the hint describes.
    ann.Press("Esc");
    for (const char* control : {"Settings", "Visuals", "Language/Next", "Language/Next"}) ann.Click(control);
    EXPECT_TRUE(ann.Sees("Français") && ann.Sees("Graphismes"));
    // The sign must change along with the settings page, without a restart.
    EXPECT_TRUE(ann.Sees("Crieur public"));
    // Back to English before the restart, so that the hint's absence comes from its having been
    // shown once and not from the game being in French.
    ann.Do("language en");
    ann.Quit();

    Player again = town.PlayOffline("Ann");
    again.Wait(1);
    EXPECT_THAT(again.Do("chat-log"), Not(Contains(HasSubstr("Astuce"))));
}

TEST(Language, AJapaneseSystemStartsInJapanese) {
    Town town;
    town.SetSystemLanguage("ja_JP.UTF-8");
    // Unlike the French system above, this one needs no visit to the settings: the first menu must
    // already be in Japanese.
    const Player ann = town.Launch("Ann");
    ann.Do("menu");
    ann.WaitFor("設定");
}

} // namespace
} // namespace pimlet::play
