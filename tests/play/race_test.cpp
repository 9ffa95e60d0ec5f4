/*
 * Plays the obstacle race and the timed races through scripted players, and checks them by what
 * the screens show, what the server logs and where the avatars end up. Each test builds its own
 * Town and takes from it either players who join a server or a single player offline. Small
 * helpers do the common moves: walking onto the pad, falling off the course, and starting a timed
 * race at its post. The server's log names clients by number, counted from 0 in the order they
 * join, so the order of the Join calls matters to the tests that read it.
 */
#include <gmock/gmock.h>

#include "play/fixture/route.h"
#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using namespace testing;

// The player arrives beside the pad and walks onto it. At z -41 one is still off the pad, which a
// test below uses to step back and give up the place. Two racers pass different x values so as not
// to stand in each other.
void StepOnThePad(const Player& player, float x = 70.5f) {
    player.Do("teleport {} 0 -41 0", x);
    player.Do("walk-to {} -37", x);
}

// Where the player comes back after dropping into the sea.
Vec3 FallOffTheCourse(const Player& player) {
    player.Do("teleport 208 6 -60");
    player.Wait(2);
    return player.PimletAt();
}

// Halfway between the race's Start and Post objects the post is within reach, so the same lines
// serve each timed race wherever it lies. The short wait lets the game notice the player there
// before E is pressed.
void UsePost(const Player& player, const std::string& race) {
    const Vec3 start = player.Where(race + "/Start"), post = player.Where(race + "/Post");
    player.Do("teleport {} 0 {}", (start.x + post.x) / 2, (start.z + post.z) / 2);
    player.Wait(0.3);
    player.Press("E");
}

TEST(ObstacleRace, TwoRacersRunFallAndFinishAndTheWinnerTakesThePodium) {
    Town town;
    // Cid's claim further down brings this error about on purpose. Ann, Bob and Cid join in that
    // order, so Bob is client 1 and Cid client 2 in the log.
    town.AllowError("Non-participating client 2 reached the finish line");
    const Player ann = town.Join("Ann"), bob = town.Join("Bob"), cid = town.Join("Cid");
    cid.Do("teleport 78 0 -42 10");
    StepOnThePad(ann, 69);
    StepOnThePad(bob, 72);
    cid.WaitFor("STARTING SOON");
    cid.Photograph("race_board_preparing");

    ann.WaitFor("Race to the finish!", 25);
    // She pushes forward during the countdown: after 2.3 s of W her z is still below the wall's,
    // so the wall has held her back.
    ann.Hold("W", 2.3);
    EXPECT_LT(ann.PimletAt().z, ann.Where("Starting wall").z);
    EXPECT_THAT(ann.Do("texts overlay"), Contains("3"));
    ann.Photograph("race_countdown");
    EXPECT_THAT(cid.Do("texts overlay"), Not(Contains("3")));
    ann.WaitFor("GO!");
    // Both claims come right after GO, but are refused for different reasons: Bob is racing and
    // cannot have got there yet, Cid is not in the race.
    bob.Do("claim-race finish");
    cid.Do("claim-race finish");
    town.Wait(0.3);
    EXPECT_TRUE(town.Server().HasLogged("Client 1 finished the race too fast"));
    EXPECT_TRUE(town.Server().HasLogged("Non-participating client 2"));

    FollowRoute(ann, "obstacle_race");
    ann.WaitFor("You finished!");
    ann.WaitFor("Photo Finish");
    ann.Photograph("race_finish");
    cid.WaitFor("FINISH ORDER");
    cid.Photograph("race_board_running");

    // With no respawn point reached yet, the fall puts Bob back near the course's own position.
    // Walking from x 203 to x 210 then makes Respawn3 his, and the same fall ends there instead.
    EXPECT_LT(glm::distance(FallOffTheCourse(bob), bob.Where("Race course")), 8);
    bob.Do("teleport 203 6 8");
    bob.Do("walk-to 210 8");
    EXPECT_LT(glm::distance(FallOffTheCourse(bob), bob.Where("Respawn3")), 4);
    // Yaw 180 faces smaller z, so this runs him from z -96 over the finish line; the tests below
    // finish at z -100.
    bob.Do("teleport 220 6 -96 180");
    bob.Hold("W", 0.6);

    ann.WaitFor("You won the race! Points: +1");
    town.Wait(1);
    // The places are read in Cid's game, so they also show that a spectator sees the racers on the
    // podium, not just the racers themselves.
    EXPECT_LT(glm::distance(cid.PimletAt("Ann"), cid.Where("Podium/First")), 0.2f);
    EXPECT_LT(glm::distance(cid.PimletAt("Bob"), cid.Where("Podium/Second")), 0.2f);
    EXPECT_THAT(bob.Do("chat-log"), Not(Contains(HasSubstr("Points"))));
    EXPECT_FALSE(ann.Sees("Race to the finish!"));
    EXPECT_TRUE(cid.Sees("Opens again in"));
    cid.Do("camera 69 3 -47 70 2.5 -34");
    cid.Wait(0.5);
    cid.Photograph("race_podium");
    cid.WaitFor("Stand on the pad", 15);
}

// A client's word is not where its avatar is: the server takes a join only from the pad and a finish only at the line,
// as it sees the avatar.
TEST(ObstacleRace, NobodyJoinsFromAfarOrFinishesAwayFromTheLine) {
    Town town;
    town.AllowError("Non-participating client 1 reached the finish line");
    const Player ann = town.Join("Ann"), eve = town.Join("Eve");
    eve.Do("teleport 0 0 -10");
    StepOnThePad(ann);
    ann.WaitFor("Players ready: 1");
    town.Wait(19.3); // into the last second of the preparation
    // Sent while the preparation still runs, so that coming too late cannot be the reason why Eve
    // is kept out.
    eve.Do("claim-race join");
    ann.WaitFor("Race to the finish!", 5);
    town.Wait(1);
    EXPECT_FALSE(eve.Sees("Race to the finish!")) << "Eve was not let in from the Square";

    ann.WaitFor("GO!");
    ann.Wait(20.5);
    eve.Do("claim-race finish");
    ann.Do("claim-race finish");
    // Besides giving the log time to fill, this brings the race to at least 20.5 + 1.5 = 22 s
    // after GO, so the finish at the line below is not refused as too fast.
    town.Wait(1.5);
    EXPECT_TRUE(town.Server().HasLogged("Client 0 reported a finish away from the finish line, ignored"));
    EXPECT_FALSE(town.Server().HasLogged("finished the race too fast")) << "refused for where she is, not when";
    EXPECT_FALSE(ann.Sees("FINISH ORDER"));

    // From the line itself her finish counts, and puts her first on the podium.
    ann.Do("teleport 220 6 -100");
    // A racer alone reads "Race finished!" and gets 3 points; in the first test, the winner over
    // another racer reads "You won the race!" and gets 1.
    ann.WaitFor("Race finished! Points: +3");
    town.Wait(3);
    EXPECT_LT(glm::distance(ann.PimletAt(), ann.Where("Podium/First")), 0.2f);
}

TEST(ObstacleRace, ASoloRacerGetsThePointsAndThePodiumDespiteALastFall) {
    Town town;
    const Player ann = town.PlayOffline();
    StepOnThePad(ann);
    ann.WaitFor("Race to the finish!", 25);
    ann.WaitFor("GO!");
    ann.WaitFor("21:", 25); // any sooner is too fast to count
    ann.Do("teleport 220 6 -100");
    ann.WaitFor("Race finished! Points: +3");
    // The fall must come after the race is over. Then it has to lead back to the podium, not to a
    // respawn point on the course.
    ann.Do("wait-gone \"Race to the finish!\"");
    ann.Do("teleport 208 -3 -60");
    ann.Wait(2);
    EXPECT_LT(glm::distance(ann.PimletAt(), ann.Where("Podium/First")), 0.2f);
}

TEST(ObstacleRace, HoldsNoPlaceForThoseWhoLeaveOrHaveNoAvatar) {
    Town town;
    const Player ann = town.Join("Ann");
    ann.Do("teleport 78 0 -42 10");
    const Player ghost = town.Join("Ghost");
    // Ghost stays connected but has no avatar that could stand on the pad, so the claim must leave
    // the board inviting players as before.
    town.Server().Do("despawn Ghost");
    ghost.Do("claim-race join");
    town.Wait(0.5);
    EXPECT_TRUE(ann.Sees("Stand on the pad"));

    const Player bob = town.Join("Bob");
    StepOnThePad(bob);
    ann.WaitFor("STARTING SOON");
    // Stepping off during the preparation gives up the place, and with nobody left the board goes
    // back to its invitation.
    bob.Do("walk-to 70.5 -41");
    ann.WaitFor("Stand on the pad");

    StepOnThePad(bob);
    ann.WaitFor("IN PROGRESS", 30);
    // The only racer leaves during the race, which must end without a winner instead of waiting
    // for a finish.
    bob.Quit();
    ann.WaitFor("No winner");
}

TEST(TimedRaces, EachCanBeWonInTimeAndASecondWinGivesAPoint) {
    struct Race {
        std::string object, route, achievement;
    };
    // One player runs the whole list, because the last entry depends on the one before it: the
    // first rooftop win is known by its achievement, the second by its point.
    Town town;
    const Player ann = town.PlayOffline();
    for (const Race& race :
         {Race{"Street race", "street_race", "Street Runner"}, Race{"Corner race", "corner_race", "Corner Cutter"},
          Race{"Rooftop race", "rooftop_race", "Rooftop Rocket"},
          Race{"Rooftop race", "rooftop_race", "Race finished! Points: +1"}}) {
        UsePost(ann, race.object);
        ann.WaitFor("GO!", 12);
        FollowRoute(ann, race.route);
        ann.WaitFor(race.achievement);
        EXPECT_EQ(ann.Ask("state {}/Course", race.object), "inactive");
    }
}

TEST(TimedRaces, AFinishCountsOnlyBetweenGoAndTheEndOfTime) {
    Town town;
    const Player ann = town.PlayOffline();
    // Called at the three times when a finish must not count: before GO, during the fly-over of a
    // new start, and after the time has run out.
    const auto visitFinish = [&] {
        ann.Do("teleport 33 0 52");
        ann.Wait(0.2);
        ann.Do("teleport -1 0 -60");
    };
    UsePost(ann, "Street race");
    ann.Wait(1);
    // Space skips the fly-over, so the full 22:00 shows within a second, with GO still to come.
    ann.Press("Space");
    ann.WaitFor("22:00", 1);
    visitFinish();
    ann.WaitFor("GO!");
    // The clock runs down from 22:00. Waiting for 20: leaves a time on it that looks like a run in
    // progress, which the visit during the next fly-over must not profit from.
    ann.WaitFor("20:");

    // Starting again keeps the last run's time on the clock during the fly-over.
    ann.Press("E");
    ann.WaitFor("Skip");
    visitFinish();
    // The limit of 35 s has to cover the rest of the fly-over, the countdown and the full 22 s of
    // the run.
    ann.WaitFor("00:00", 35);
    visitFinish();
    ann.Wait(3);
    EXPECT_FALSE(ann.Sees("Street Runner"));
    EXPECT_EQ(ann.Ask("state Street race/Course"), "inactive");
}

TEST(TimedRaces, AWindowOrAPageOverTheBarsTakesItsOwnInput) {
    Town town;
    const Player ann = town.PlayOffline();
    UsePost(ann, "Street race");
    ann.WaitFor("Skip");
    ann.Wait(0.5);
    ann.Do("notice update 9.9.9");
    ann.Wait(0.2);
    EXPECT_FALSE(ann.Sees("Skip"));
    ann.Photograph("race_intro_window");
    ann.Click("OK");
    ann.Do("wait-gone \"Update available\"");
    EXPECT_EQ(ann.Ask("cinematic"), "playing") << "the window's OK skipped the fly-over";
    ann.Press("Space");
    EXPECT_EQ(ann.Ask("cinematic"), "skipped") << "the fly-over takes a skip of its own once the window is gone";
    ann.WaitFor("GO!");

    // The first scene has been skipped, so a new one is started to see whether input for the pages
    // leaves it playing.
    ann.Do("cinematic show");
    ann.Wait(1);
    ann.Press("Escape");
    ann.Wait(0.5);
    ann.Click("Settings");
    ann.Wait(0.5);
    EXPECT_EQ(ann.Ask("page"), "SETTINGS");
    EXPECT_TRUE(ann.Sees("Back")) << "the bars lie under the page";
    ann.Photograph("bars_under_settings");
    // Between them, Escape and Pad East lead from the settings back to the HUD. Either could also
    // be taken for a skip, so the scene's state is checked after both.
    ann.Press("Escape");
    ann.Wait(0.5);
    ann.Press("Pad East");
    ann.Wait(0.5);
    EXPECT_EQ(ann.Ask("page"), "HUD");
    EXPECT_EQ(ann.Ask("cinematic"), "playing") << "a click, key or button meant for a page skipped the scene";

    // Start pauses, as Escape does, and skips nothing.
    ann.Press("Pad Start");
    ann.Do("wait-page PAUSE");
    ann.Press("Pad Start");
    ann.Do("wait-page HUD");
    ann.Wait(0.5);
    EXPECT_EQ(ann.Ask("cinematic"), "playing") << "Start both paused and skipped";
}

TEST(TimedRaces, LosingTheConnectionInTheFlyOverGivesTheControlsBack) {
    Town town;
    const Player ann = town.Join("Ann");
    UsePost(ann, "Corner race");
    ann.WaitFor("Skip");
    town.Server().Do("drop-clients");
    ann.Do("wait-page MAIN_MENU");
    ann.Wait(1);
    EXPECT_FALSE(ann.Sees("Skip"));
    ann.Press("Enter");
    ann.Do("join Ann");
    const Vec3 spawn = ann.PimletAt();
    // A fly-over that still held the controls would leave her at the spawn point; half a second of
    // W must move her by more than 1.
    ann.Hold("W", 0.5);
    EXPECT_GT(glm::distance(ann.PimletAt(), spawn), 1);
}

} // namespace
} // namespace pimlet::play
