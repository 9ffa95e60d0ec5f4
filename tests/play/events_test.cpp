/*
 * Plays the town's events, the concert and the train, and checks them from the games of those who
 * are there. Songs are started in the middle and the clock is skipped forward, so that a long
 * programme fits into a test. Where two players are involved, the same fact is asked of both
 * games, because each works out its own picture of the event.
 */
#include <gmock/gmock.h>

#include "play/fixture/console.h"

namespace pimlet::play {
namespace {

using namespace testing;

// The "song" answer has the kind of song first, then its name, then the milliseconds played. With
// no third line, at() throws and the test fails.
int MillisecondsIntoSong(const Player& player) {
    return std::stoi(player.Do("song").at(2));
}

// Asks the watcher's own game where its pools of light are, so a spot can be right for one player
// and wrong for another. A pool within 0.3 of the dancer counts.
bool IsInASpot(const Player& watcher, Vec3 dancer) {
    return std::ranges::any_of(watcher.Do("spots"), [&](const std::string& pool) {
        return glm::distance(Player::ReadPoint(pool), dancer) < 0.3f;
    });
}

TEST(Concert, RunsItsPlaylistEndsWithFireworksAndReturnsAtTheHalfHour) {
    Town town;
    const Player ann = town.PlayOffline();
    ann.Do("teleport 0 0.1 52 0");
    ann.Do("orbit 0 -5");
    ann.Do("fps 10");
    ann.Wait(1);
    EXPECT_TRUE(ann.Sees("Now playing: ..."));
    ann.Do("wait-gone \"playing: ...\" 11");

    std::vector<std::string> played;
    for (Lines song = ann.Do("song"); song.front() != "NONE"; song = ann.Do("song")) {
        // The loop meets the same song many times, so a name is noted only when it differs from
        // the last one.
        if (played.empty() || played.back() != song.at(1)) played.push_back(song.at(1));
        // Only the ends of the songs matter here.
        if (std::stoi(song.at(2)) < 90'000) ann.Do("play-song {} 90", song.at(1));
        ann.Wait(1);
    }
    // Taken out before counting, so that three songs are expected whether or not this one was
    // played.
    std::erase(played, "ThousandSwords");
    EXPECT_THAT(played, SizeIs(3));
    ann.Wait(1.6);
    EXPECT_THAT(ann.Do("pyro"), Contains("Shell"));
    EXPECT_TRUE(ann.Sees("Next concert at 12:30"));
    ann.Photograph("finale");

    // Up to 100 jumps of 20 seconds make 2000, more than the half hour until the next concert.
    // Small jumps keep the preshow from being skipped over.
    for (int jumps = 0; jumps < 100 && ann.Ask("show") == "OFF"; ++jumps) {
        town.SkipAhead(20);
        ann.Wait(0.2);
    }
    ann.Wait(15);
    EXPECT_EQ(ann.Ask("show"), "PRESHOW");
    ann.Photograph("preshow");
    ann.WaitFor("Now playing", 50);
}

TEST(Concert, ALateJoinerIsInStepAndSpotsFollowTheDancers) {
    Town town;
    const Player ann = town.Join("Ann");
    town.Server().Do("play-song LongBridge 58");
    town.Wait(2);
    // Bob is started by hand instead of with Join, because his link must be slowed before he
    // connects.
    const Player bob = town.Launch("Bob", town.ConnectOptions());
    bob.Do("wait-loaded");
    bob.Do("link 0.06 0");
    bob.Do("join Bob");
    town.Wait(1);
    // He joins a song already under way over a slow link, and may still be no more than a tenth of
    // a second away from Ann.
    EXPECT_NEAR(MillisecondsIntoSong(bob), MillisecondsIntoSong(ann), 100);
    EXPECT_THAT(Console(town, "event concert\n"), HasSubstr("already playing"));

    ann.Do("teleport -3 0.9 82 180");
    bob.Do("teleport 4 0.9 80 180");
    town.Wait(1);
    ann.Press("6");
    bob.Press("6");
    ann.WaitFor("Front Row");
    town.Wait(2);
    EXPECT_THAT(bob.Do("show"), AllOf(SizeIs(7), Eq(ann.Do("show"))));
    // Taken from Bob's own game, so Ann's lights are held against where he really stands.
    const Vec3 bobsPlace = bob.PimletAt();
    for (const Player& watcher : {ann, bob}) {
        EXPECT_TRUE(IsInASpot(watcher, ann.PimletAt()));
        EXPECT_TRUE(IsInASpot(watcher, bobsPlace));
    }
    ann.Do("camera 0 3.5 68  0 4 88");
    ann.Photograph("follow_spots");

    bob.Quit();
    town.Wait(2);
    // A dancer who leaves must not take the other's spot along.
    EXPECT_TRUE(IsInASpot(ann, ann.PimletAt()));

    // A nap sits, and nobody dances sitting down.
    ann.Do("down Q");
    ann.Wait(0.3);
    ann.Click("Nap");
    ann.Do("up Q");
    town.Wait(2);
    EXPECT_EQ(ann.Ask("pose"), "Nap");
    EXPECT_FALSE(IsInASpot(ann, ann.PimletAt()));
}

// The same key is pressed in an ordinary song and in the bonus song, and only in the second may it
// bring out swords.
TEST(Concert, TheBonusSongAnswersASwordAndTabboGetsUpForHisSong) {
    Town town;
    const Player ann = town.PlayOffline();
    ann.Do("teleport 21 0.1 71 0");
    ann.Do("play-song Lanterns 0");
    ann.Wait(1);
    ann.Do("play-song SugarRush 0");
    ann.WaitFor("Only Resting");

    ann.Do("teleport 0 0.1 66 0");
    ann.Wait(0.5);
    ann.Press("5");
    ann.Wait(4);
    // The ordinary song has to show neither the stage's swords nor one at the player, or the
    // checks after the bonus song would prove nothing.
    EXPECT_EQ(ann.Ask("state Swords"), "inactive");
    EXPECT_THAT(ann.Do("tree Summoned 2"), Not(Contains(ContainsRegex("sword|Sword|Rapier"))));

    ann.Do("play-song bonus 14");
    ann.Wait(1);
    EXPECT_EQ(ann.Ask("state Swords/QuellBlade"), "active");
    ann.Press("5");
    ann.Wait(1.6);
    EXPECT_THAT(ann.Do("tree Summoned 2"), Contains(ContainsRegex("sword|Sword|Rapier")));
    ann.Photograph("summoned_swords");
    ann.WaitFor("Call of the Swords", 20);
}

TEST(Train, CarriesARiderWhomOthersSeeStandingStill) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob");
    ann.Do("teleport -12 6.1 -93.4 180");
    bob.Do("teleport -8 6.1 -90 180");
    // The jump has to be timed by the train itself: she leaps once the first wagon has come far
    // enough for the next to be in reach.
    town.WaitUntil(
        "the train", [&] { return ann.Where("Wagon1").x > -13.5f; }, 40);
    ann.Hold("W+Space", 0.5);
    town.Wait(2);

    // Where Ann is relative to the wagon, with both taken from the same game. While she rides this
    // must hardly change, though both of them move; Bob, who sees her over the network, is allowed
    // twice the drift.
    const auto seat = [&](const Player& watcher) { return watcher.PimletAt("Ann") - watcher.Where("Wagon2"); };
    const Vec3 start = seat(ann);
    for (int second = 0; second < 6; ++second) {
        town.Wait(1);
        EXPECT_LT(glm::distance(seat(ann), start), 0.05f);
        EXPECT_LT(glm::distance(seat(bob), start), 0.1f);
    }
    // She started at x = -12, so this shows that the train has really carried her and was not just
    // standing still.
    EXPECT_GT(ann.PimletAt().x, 30);
    ann.Photograph("riding");

    // The tunnel sets her down on the line, and the steps lead back to town.
    town.Wait(14);
    EXPECT_NEAR(ann.PimletAt().y, 4.8, 0.2);
    ann.Photograph("end_of_the_line");
    for (const char* spot : {"99.6 -96", "99.6 -82.5"}) ann.Do("walk-to {}", spot);
    EXPECT_NEAR(ann.PimletAt().y, 0, 0.4);

    EXPECT_EQ(Console(town, "event train\n"), "OK: Train reset.");
    town.Wait(5);
    EXPECT_THAT(bob.Where("Engine").x, AllOf(Gt(-90), Lt(-70)));
}

} // namespace
} // namespace pimlet::play
