/*
 * Plays whole sessions in a test town to check how a player's looks, sounds and poses reach the
 * others. Commands go to one player's game, a wait gives the change time to travel, and a second
 * player's game is then asked what it shows or plays; offline tests ask the player's own game.
 * Looks are compared as whole strings, so "name: Ann" does not match "name: Ann (AFK)".
 */
#include <gmock/gmock.h>

#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using testing::UnorderedElementsAre;

// Side by side on open paving, both facing north.
void Meet(Town& town, const Player& ann, const Player& bob, float apart) {
    // Both stand at the same z, so `apart` is exactly their distance. Calling this again brings
    // them back together after one has walked off.
    ann.Do("teleport 0 0 -20");
    bob.Do("teleport {} 0 -20", apart);
    town.Wait(2);
}

TEST(PimletLook, TheStallGivesAHatThatOthersSeeWithinTheServersLimits) {
    Town town;
    Player ann = town.Join("Ann"), bob = town.Join("Bob");
    ann.Do("teleport 15 0 -10.34 90");
    ann.Do("walk-to 18.7 -10.34");
    ann.WaitFor("You put on Pumpkin!");
    town.Wait(1);
    EXPECT_THAT(bob.Do("look-of Ann"), Contains("PumpkinHat"));
    // Cat joins after the hat went on, so she must learn of it from the state at joining and not
    // from the change.
    EXPECT_THAT(town.Join("Cat").Do("look-of Ann"), Contains("PumpkinHat"));
    ann.WaitFor("Pumpkin Head");

    // The three requests go out with no wait between them. Exactly one hat may be left, the party
    // hat, so it has replaced the pumpkin and the request after it changed nothing.
    for (const int hat : {99, 1, 2}) ann.Do("ask-hat {}", hat);
    town.Wait(1);
    EXPECT_THAT(bob.Do("look-of Ann"), UnorderedElementsAre("Model", "BlobShadow", "PartyHat", "name: Ann"));
}

// At a sprint the stalls come faster than the server takes hats: the log names only those it put on.
TEST(PimletLook, SprintingPastTheStallsNamesOnlyTheHatsPutOn) {
    Town town;
    const Player ann = town.PlayOffline();
    ann.Do("teleport 18.65 0 -6.5 180");
    ann.Wait(1);
    ann.Do("sprint-to at 18.65 0 -15.5");
    ann.Wait(3);

    const std::map<std::string, std::string> models{{"Pumpkin", "PumpkinHat"}, {"Party hat", "PartyHat"},
                                                    {"Top hat", "TopHat"},     {"Crown", "CrownHat"},
                                                    {"Straw hat", "StrawHat"}, {"Wizard's hat", "WizardHat"}};
    std::vector<std::string> named;
    for (const std::string& line : ann.Do("chat-log")) {
        constexpr std::string_view PREFIX = "[System] You put on ";
        // Cuts the name out between the prefix and the exclamation mark: in "[System] You put on
        // Party hat!" the prefix takes 20 characters and the mark is at 29, which leaves the 9 of
        // "Party hat".
        if (line.starts_with(PREFIX)) named.push_back(line.substr(PREFIX.size(), line.find('!') - PREFIX.size()));
    }
    // Has to stop the test here, since back() on an empty vector is undefined.
    ASSERT_THAT(named, Not(testing::IsEmpty()));
    EXPECT_LT(named.size(), models.size()) << "some stalls come within the limit";
    EXPECT_THAT(ann.Do("look-of"), Contains(models.at(named.back())));
    // Which stalls get through depends on timing, so the achievement is expected exactly when the
    // log names the pumpkin once.
    EXPECT_EQ(ann.Sees("Pumpkin Head"), std::ranges::count(named, "Pumpkin") == 1);
}

TEST(PimletLook, ADisguiseHidesNameShadowAndStepsAndCanHangInTheAir) {
    Town town;
    Player ann = town.Join("Ann"), bob = town.Join("Bob");
    Meet(town, ann, bob, 2);
    ann.Do("down W");
    // Shows that Bob can hear her steps at this distance, without which the silence checked below
    // would prove nothing.
    EXPECT_THAT(bob.Do("hear wait 1"), Contains("Avatar/FootstepWalk"));
    ann.Do("up W");

    Meet(town, ann, bob, 2);
    for (const int prop : {99, 0, 1}) ann.Do("ask-disguise {}", prop);
    town.Wait(1);
    // ElementsAre allows nothing besides the barrel, so the model, the shadow and the name must
    // all be gone.
    EXPECT_THAT(bob.Do("look-of Ann"), ElementsAre("BarrelDisguise"));
    EXPECT_THAT(town.Server().Do("look-of Ann"), ElementsAre("BarrelDisguise"));
    ann.Do("down W");
    EXPECT_THAT(bob.Do("hear wait 1"), Not(Contains(StartsWith("Avatar/"))));
    ann.Do("up W");

    // E comes while she is still in the air from the jump. Two seconds later a plain jump would be
    // over, so a height above 1 means that she hangs there.
    ann.Hold("Space", 0.3);
    ann.Press("E");
    town.Wait(2);
    EXPECT_GT(bob.PimletAt("Ann").y, 1);

    ann.Do("ask-disguise -1");
    town.Wait(2);
    EXPECT_THAT(bob.Do("look-of Ann"), UnorderedElementsAre("Model", "BlobShadow", "name: Ann"));
    EXPECT_LT(bob.PimletAt("Ann").y, 0.1);
}

TEST(PimletLook, AnEmoteIsSeenReadAndHeardByANeighbourAndEnds) {
    Town town;
    Player ann = town.Join("Ann"), bob = town.Join("Bob");
    Meet(town, ann, bob, 3);
    ann.Press("1");
    EXPECT_THAT(bob.Do("hear wait 1"), Contains("Emote/Wave").Times(1));
    EXPECT_EQ(bob.Ask("pose Ann"), "Wave");
    EXPECT_THAT(bob.Do("look-of Ann"), Contains("bubble: Hiya!"));
    town.Wait(2);
    EXPECT_EQ(bob.Ask("pose Ann"), "Move");
}

TEST(PimletLook, AnAwayMessageShowsWithinThreeMetresAndGoesBeyondThreeAndAHalf) {
    Town town;
    Player ann = town.Join("Ann"), bob = town.Join("Bob");
    Meet(town, ann, bob, 3.2f);
    // The bubble must hold the 99 letters and nothing else, so the cut falls before the emoji and
    // leaves no broken piece of it.
    ann.Say("/afk " + std::string(99, 'z') + "😴 and more");
    town.Wait(2);
    EXPECT_THAT(bob.Do("look-of Ann"), Contains("name: Ann (AFK)"));

    // The order matters, as 3.3 lies between the two limits: the bubble stays there only because
    // it already showed at 2.8. It goes at 3.7 and must come back at 2.8.
    const std::pair<float, bool> steps[] = {{2.8f, true}, {3.3f, true}, {3.7f, false}, {2.8f, true}};
    for (const auto& [apart, shows] : steps) {
        Meet(town, ann, bob, apart);
        for (const Player& viewer : {ann, bob}) {
            // Times takes the bool as a count, 1 or 0, and Ann's own view has to agree with Bob's.
            EXPECT_THAT(viewer.Do("look-of Ann"), Contains("bubble: " + std::string(99, 'z')).Times(shows)) << apart;
        }
    }
    ann.Press("Space");
    town.Wait(2);
    EXPECT_THAT(bob.Do("look-of Ann"), AllOf(Contains("name: Ann"), Not(Contains(StartsWith("bubble")))));

    // Coming back by speaking ends the away message, and not the line that said so.
    ann.Say("/afk brb");
    town.Wait(1);
    ann.Say("Hello there, I am back now");
    // Samples over two seconds, so that a late removal of the away message that takes the new line
    // with it is caught too.
    for (int sample = 0; sample < 4; ++sample) {
        town.Wait(0.5);
        EXPECT_THAT(bob.Do("bubbles"), Contains("Ann: Hello there, I am back now")) << sample;
    }
}

TEST(PimletLook, FiveIdleMinutesMarkTheNameUntilTheNextInput) {
    Town town;
    Player ann = town.PlayOffline();
    ann.Do("fps 4");
    ann.Wait(295);
    EXPECT_THAT(ann.Do("look-of"), Contains("name: Ann"));
    // 295 and 7 seconds make 302, just past the five minutes, so the mark has to appear within
    // this wait.
    ann.Wait(7);
    EXPECT_THAT(ann.Do("look-of"), Contains("name: Ann (AFK)"));
    ann.Hold("W", 2);
    EXPECT_THAT(ann.Do("look-of"), Contains("name: Ann"));
}

TEST(Neighbours, EachCountsOnceAndThirtyThreeMakeASocialButterfly) {
    Town town;
    Player ann = town.PlayOffline();
    ann.Do("teleport 1 0 -8.2 -90");
    ann.Wait(1);
    EXPECT_FALSE(ann.Sees("Welcome to Pimlet Town!"));
    for (int visit = 0; visit < 2; ++visit) {
        EXPECT_THAT(ann.Do("hear walk-to -0.5 -8.2"), Contains("Neighbour/Hello"));
        ann.WaitFor("Welcome to Pimlet Town!");
        ann.Do("walk-to 3 -8.2");
        // The greeting must be gone before the next round, or the second visit would find the
        // first one's text.
        ann.Do("wait-gone \"Welcome to Pimlet Town!\"");
    }
    // Two visits to one neighbour may not bring the count to 2.
    EXPECT_THAT(ann.Texts(), Not(Contains(HasSubstr("2 / 33"))));

    const Lines spots = ann.Do("neighbours");
    // Three spots more than the 33 needed, so the tour can miss a few neighbours and still reach
    // the goal.
    ASSERT_GE(spots.size(), 36u);
    for (const std::string& spot : spots) {
        ann.Do("teleport {}", spot);
        ann.Wait(0.4);
    }
    ann.WaitFor("Social Butterfly", 30);
}

} // namespace
} // namespace pimlet::play
