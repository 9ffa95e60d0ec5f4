/*
 * Visits the town's attractions as players would: the climbing tower, the painting, the polls and
 * the jail. Teleports bring the players to the spot, and walking, jumping and key presses do the
 * rest. The outcome is read from positions, visible texts, chat and the server's log. Where two
 * clients share the town, what one does is often checked through the other, and several tests
 * restart the server or let players leave to see what is kept.
 */
#include <gmock/gmock.h>

#include "play/fixture/route.h"
#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using namespace testing;

// Drops the player from 0.3 above the object and leaves half a second to land, so that whatever
// reacts to being stood on can notice.
void StandOn(const Player& player, std::string_view object) {
    const Vec3 top = player.Where(object);
    player.Do("teleport {} {} {}", top.x, top.y + 0.3f, top.z);
    player.Wait(0.5);
}

// Answers are numbered from 1 here, as the objects are, while "send-vote" counts from 0: Answer4
// is index 3.
void Vote(const Player& player, std::string_view poll, int answer) {
    const Vec3 spot = player.Where(fmt::format("{} poll/Answer{}", poll, answer));
    player.Do("teleport {} 0 {} -90", spot.x + 1.2f, spot.z);
    player.Wait(0.3);
    player.Press("E");
    player.Wait(0.3);
}

TEST(Tower, CanBeClimbedWithoutTheDoubleJump) {
    Town town;
    const Player ann = town.PlayOffline();
    StandOn(ann, "Climbing tower/Foot");
    FollowRoute(ann, "tower");
    ann.WaitFor("Ever Upward");

    // A desktop keeps no checkpoints.
    ann.Say("/unstuck");
    ann.Wait(1);
    EXPECT_LT(glm::distance(ann.PimletAt(), ann.Where("Climbing tower/Foot")), 0.5f);
}

TEST(Tower, APhoneReturnsToTheHighestCheckpoint) {
    Town town;
    const Player ann = town.PlayOffline("Ann", {"--platform", "mobile"});
    // The lower checkpoint is touched after the higher one and must not replace it.
    for (const auto piece : {"Checkpoint2", "Checkpoint1", "Planks2"}) StandOn(ann, piece);
    ann.Click("PauseButton");
    ann.Wait(0.5);
    ann.Click("Unstuck");
    ann.Wait(1);
    EXPECT_LT(glm::distance(ann.PimletAt(), ann.Where("Checkpoint2")), 0.5f);
}

TEST(Tower, MoversAreInStepForEverybodyNearAndRestOtherwise) {
    Town town;
    const Player ann = town.Join("Ann");
    // Bob joins later, so movers that agree on both clients cannot owe it to a common start.
    town.Wait(1.7);
    const Player bob = town.Join("Bob");
    bob.Do("teleport 70 0 -45");
    const Vec3 resting = bob.Where("Lift1");
    town.Wait(2.5);
    // Nobody is near the tower yet, so the lift must not have moved at all, and the comparison is
    // exact.
    EXPECT_EQ(bob.Where("Lift1"), resting);

    StandOn(bob, "Climbing tower/Foot");
    StandOn(ann, "Checkpoint1");
    // Waits for the lift to come close to the checkpoint before Ann runs onto it.
    ann.Do("wait-near Lift1 Checkpoint1 4.3");
    ann.Do("run-to Lift1");
    float highest = 0;
    // Eight looks 0.7 s apart follow the movers for 5.6 s, long enough to catch the lift at its
    // top. Ann rides it, so Bob must see her at the height of his own lift.
    for (int look = 0; look < 8; ++look) {
        town.Wait(0.7);
        for (const auto mover : {"Lift1", "Ferry", "Swing1/Ropes/Seat"}) {
            EXPECT_LT(glm::distance(ann.Where(mover), bob.Where(mover)), 0.25f) << mover;
        }
        EXPECT_NEAR(bob.PimletAt("Ann").y, bob.Where("Lift1").y, 0.15f);
        highest = std::max(highest, bob.Where("Lift1").y);
    }
    EXPECT_NEAR(highest, 16.2f, 0.1f);
}

TEST(Painting, StopsAWalkerButSwallowsAJumper) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob");
    bob.Do("teleport -80.2 0.25 -42.5 15");
    ann.Do("teleport -78 0.25 -42 0");
    ann.Hold("W", 1.5);
    ann.Wait(2.5);
    EXPECT_NEAR(ann.PimletAt().z, -39.2f, 0.2f);

    // Steps back for a run-up. W is held through the jump, since walking alone ended at the frame.
    ann.Do("walk-to -78 -41.5");
    ann.Do("down W");
    ann.Press("Space");
    // Bob listens on his own client, so the sound has to reach others as well.
    EXPECT_THAT(bob.Do("hear wait 1.1"), Contains(HasSubstr("Painting/Enter")));
    ann.Do("up W");
    ann.Photograph("painting_ripple");
    bob.Photograph("painting_ripple_remote");
    ann.Wait(0.8);
    ann.Photograph("painting_fade");
    ann.Wait(1.5);
    EXPECT_LT(glm::distance(bob.PimletAt("Ann"), ann.Where("Meadow arrival")), 0.2f);

    // The way back is taken backwards, with S, from the other side.
    ann.Do("walk-to -1500 1476");
    ann.Do("down S");
    ann.Press("Space");
    ann.Hold("S", 0.6);
    ann.Wait(3);
    EXPECT_LT(glm::distance(ann.PimletAt(), ann.Where("Gallery arrival")), 0.2f);
}

TEST(Polls, ShowResultsToVotersAndKeepThemOverARestart) {
    Town town;
    town.AllowError("Invalid choice index 4");
    // Only two counts are saved for a poll of four answers, and the rest start at 0.
    town.WriteSave("server", R"({"POLL_snack_SERVER_LIST": [4, 3]})");
    Player ann = town.Join("Ann");
    const Player bob = town.Join("Bob");
    EXPECT_TRUE(town.Server().HasLogged("Votes for POLL_snack : 4, 3, 0, 0"));
    bob.Do("teleport -17 0 9 -90");
    // Index 4 is one past the last. The first of the hundred is logged at once, and the other 99
    // are counted in one line when another comes after the second is over.
    for (int vote = 0; vote < 100; ++vote) bob.Do("send-vote \"Snack poll\" 4");
    town.Wait(0.5);
    EXPECT_EQ(town.Server().TimesLogged("Invalid choice index 4"), 1u) << "a flood writes one line a second";
    town.Wait(1);
    bob.Do("send-vote \"Snack poll\" 4");
    town.Wait(0.5);
    EXPECT_EQ(town.Server().TimesLogged("99 more like this from client 1 within 1 s: Invalid choice index 4"), 1u);
    // However its client is altered, a connection has one vote in a poll.
    bob.Do("send-vote \"Snack poll\" 1");
    bob.Do("send-vote \"Snack poll\" 1");
    bob.Do("send-vote \"Snack poll\" 0");
    Vote(ann, "Snack", 4);
    Vote(ann, "Snack", 1);
    // The saved 4 and 3 make 7 votes. Bob's first valid one makes the second answer 4, and Ann's
    // first goes to the fourth answer; their later ones change nothing. So 4, 4, 0 and 1 of 9 give
    // 44, 44, 0 and 11 percent.
    const auto showsResults = IsSupersetOf({"44%", "44%", "0%", "11%", "Votes: 9"});
    EXPECT_THAT(ann.Do("texts world"), showsResults);
    // Bob's votes went straight to the server, so his own client still offers him the answers.
    EXPECT_THAT(bob.Do("texts world"), AllOf(Contains("Cheese"), Not(Contains(HasSubstr("%")))));
    Vote(ann, "Weather", 2);
    Vote(ann, "Pet", 3);
    ann.Do("camera -15.5 2.2 10 -20 1.9 10.5");
    ann.Photograph("poll_results");

    ann.Quit();
    bob.Quit();
    town.Server().Quit();
    town.StartServer();
    ann = town.Join("Ann");
    ann.Do("teleport -17 0 8 -90");
    ann.Wait(3);
    EXPECT_THAT(ann.Do("texts world"), showsResults);
    EXPECT_FALSE(ann.Sees("Model Citizen"));
    // Ann voted in three polls before the restart. The fourth completes them only if those votes
    // were remembered.
    Vote(ann, "Sword", 1);
    ann.WaitFor("Model Citizen", 3);
}

// The server knows a player by the leaderboard's pair: one who comes back, or whose server restarts, has voted. So has
// one who voted before earning an entry, once the entry is there.
TEST(Polls, APlayerWhoReconnectsHasStillOneVote) {
    Town town;
    // These points give Bob his leaderboard entry as soon as he joins. Cid has none at first and
    // votes before earning his.
    town.WriteSave("Bob", R"({"MINIGAME_POINTS_KEY": 100})");
    const auto hasEntry = [&](const Player& player, const char* row) {
        town.WaitUntil("the entry", [&] { return std::ranges::count(player.Do("all-time-leaderboard"), row) == 1; });
    };
    for (int connection = 1; connection <= 3; ++connection) {
        const Player bob = town.Join("Bob");
        hasEntry(bob, "Bob 100 online");
        for (int vote = 0; vote < 100; ++vote) bob.Do("send-vote \"Snack poll\" 2");
        bob.Wait(0.5);
        bob.Quit();
        // The third connection meets a restarted server, the second one the same server as the
        // first.
        if (connection == 2) {
            town.Server().Quit();
            town.StartServer();
        }
    }
    for (int connection = 1; connection <= 2; ++connection) {
        const Player cid = town.Join("Cid");
        cid.Do("send-vote \"Snack poll\" 0");
        if (connection == 1) cid.Do("add-points 100");
        hasEntry(cid, "Cid 100 online");
        cid.Wait(0.5);
        cid.Quit();
    }
    town.Server().Quit();
    const Player server = town.StartServer();
    EXPECT_EQ(server.TimesLogged("Votes for POLL_snack : 0, 0, 1, 0"), 1u) << "after the first restart";
    // Bob's 300 requests leave one vote for the third answer, and Cid's two leave one for the
    // first.
    EXPECT_TRUE(server.HasLogged("Votes for POLL_snack : 1, 0, 1, 0"));
}

TEST(Polls, AVoteInAnEmptiedPollCountsOnlyOnceItIsCastAgain) {
    Town town;
    // A saved 0 must not count as a vote. If it did, the achievement would already come before the
    // fourth poll is answered.
    town.WriteSave("Ann", R"({"POLL_snack": 0, "POLL_weather": 0, "POLL_pet": 0, "POLL_sword": 0})");
    const Player ann = town.PlayOffline();
    for (const auto poll : {"Snack", "Weather", "Pet"}) Vote(ann, poll, 2);
    ann.Wait(3);
    EXPECT_FALSE(ann.Sees("Model Citizen"));
    Vote(ann, "Sword", 2);
    ann.WaitFor("Model Citizen", 3);
}

TEST(Jail, HasAWayInAndASecretWayOut) {
    Town town;
    const Player ann = town.PlayOffline();
    ann.Do("teleport 59.7 0 -75.5 180");
    // Places are relative to the jail, and their heights climb from 1.1 to 4.5 to get over the
    // wall.
    for (const auto spot : {"-4.3 1.1 0.55", "-4.3 2.2 -0.6", "-4.3 3.3 -1.75", "-2.5 4.5 -1"}) {
        ann.Do("run-to in Jail {}", spot);
    }
    ann.Do("walk-to 64 -78");
    ann.WaitFor("Behind Bars");
    ann.Wait(1);
    ann.Photograph("jail_inside");
    ann.Do("orbit 0");
    ann.Hold("W", 1.5);
    // Walking at the front from inside gets nowhere: Ann stays behind the line of the gate.
    EXPECT_LT(ann.PimletAt().z, -75.5f);

    for (const auto spot : {"-0.7 0 0", "-0.7 0.9 -1.9", "1.85 2 -1.9"}) ann.Do("run-to in Jail {}", spot);
    ann.Do("orbit 180");
    ann.Hold("Ctrl+W", 1.5);
    ann.WaitFor("The Great Escape");
}

TEST(Jail, OpensForAWhileWhenEveryPlateIsStoodOn) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob");
    StandOn(ann, "East plate");
    town.Wait(1);
    // An active gate is a closed one. One plate alone leaves it so.
    EXPECT_EQ(ann.Ask("state Jail/Gate"), "active");
    StandOn(bob, "West plate");
    ann.WaitFor("the jail is open!", 1);
    EXPECT_EQ(ann.Ask("state Jail/Gate"), "inactive");
    ann.Do("camera 66 3 -66 64 1.5 -76");
    ann.Photograph("jail_open");
    ann.Do("camera off");

    ann.Do("walk-to 64 -73");
    ann.Do("walk-to 64 -75.5");
    ann.WaitFor("Free at Last", 1);
    StandOn(ann, "East plate"); // pressing again adds no time
    ann.Quit();
    bob.Quit();

    town.Wait(135);
    const Player cid = town.Join("Cid");
    // The gate has stayed open with nobody in town. Cid finds it open on joining but gets no
    // message about it, and it still closes on time.
    EXPECT_EQ(cid.Ask("state Jail/Gate"), "inactive");
    EXPECT_THAT(cid.Do("chat-log"), Not(Contains(HasSubstr("jail"))));
    town.WaitUntil(
        "the jail to close", [&] { return cid.Ask("state Jail/Gate") == "active"; }, 14);
}

} // namespace
} // namespace pimlet::play
