#include <gmock/gmock.h>

#include <ranges>

#include "play/fixture/console.h"
#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using namespace testing;

constexpr float DECK_HEIGHT = 7.5f;
constexpr int SWORD_QUESTION = 40;

void Configure(const Player& game, std::string_view fields) {
    game.Do("quiz-set {}", Quoted(fields));
}

// The same rounds as in town, with the waiting taken out.
void Hurry(const Player& server) {
    Configure(server,
              "{preparationDuration: 2, startingDuration: 1, questionIntroDuration: 0.4, answerDuration: 2,"
              " fallWindow: 2, transitionDuration: 0.4, endedDuration: 3}");
}

void StepOnPad(const Player& player) {
    player.Do("teleport 46.8 0.2 46.8 45");
}

void Await(const Player& player, std::string_view phase) {
    player.Do("quiz-wait {}", phase);
}

// Plays one question: the first group answers well, the second badly.
void Answer(const std::vector<Player>& right, const std::vector<Player>& wrong = {}) {
    const Player& anyone = right.empty() ? wrong.front() : right.front();
    Await(anyone, "SHOWING_QUESTION");
    for (const Player& player : right) player.Do("quiz-answer right");
    for (const Player& player : wrong) player.Do("quiz-answer wrong");
    Await(anyone, "REVEAL");
}

void UseUnstuck(const Player& player) {
    player.Press("Escape");
    player.Click("Unstuck");
}

bool IsOnDeck(const Player& player) {
    const Vec3 position = player.PimletAt();
    return std::abs(position.y - DECK_HEIGHT) < 0.2f && glm::distance(position, player.Where("Winner 1")) < 6;
}

// How high the avatar gets when it jumps, and jumps again near the top.
float JumpHeight(const Player& player) {
    const float ground = player.PimletAt().y;
    player.Press("Space");
    player.Do("step 8");
    player.Press("Space");
    float peak = ground;
    for (int sample = 0; sample < 20; ++sample) {
        player.Do("step 2");
        peak = std::max(peak, player.PimletAt().y);
    }
    player.Wait(1);
    return peak - ground;
}

TEST(Quiz, ThreePlayersSeeOneQuestionAndTheSurvivorIsPaid) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob"), cid = town.Join("Cid");
    ann.Do("teleport 42 0 42 45");
    ann.Do("walk-to 47 47");
    ann.WaitFor("Players ready: 1");
    ann.WaitFor("0:59");
    ann.Do("walk-to 43.5 43.5");
    ann.WaitFor("Players needed: 1");
    EXPECT_EQ(ann.Ask("quiz"), "IDLE in: out:");

    Hurry(town.Server());
    for (const Player& player : {ann, bob, cid}) StepOnPad(player);
    Await(ann, "SHOWING_QUESTION");
    town.Wait(0.2);
    const Lines shown = ann.Do("quiz-screen");
    EXPECT_THAT(shown, AllOf(Contains("Question 1"), SizeIs(Ge(11))));
    EXPECT_EQ(bob.Do("quiz-screen"), shown);
    EXPECT_EQ(cid.Do("quiz-screen"), shown);

    Answer({ann}, {bob, cid});
    bob.WaitFor("You fell!");
    Await(ann, "ENDED");
    town.Wait(1);
    EXPECT_THAT(bob.Ask("quiz"), AnyOf("ENDED in:Ann out:Bob,Cid", "ENDED in:Ann out:Cid,Bob"));
    for (const Player& player : {ann, bob, cid}) EXPECT_TRUE(IsOnDeck(player));
    EXPECT_THAT(bob.Do("quiz-screen"), ElementsAre("We have a winner!", "Ann"));
    EXPECT_TRUE(ann.Sees("You won the quiz! Points: +2"));
    EXPECT_TRUE(ann.Sees("Sharpest Sword"));
    EXPECT_FALSE(bob.Sees("You won") || bob.Sees("Sharpest Sword"));

    // Waiting on the closed pad is enough to be in the next game.
    StepOnPad(bob);
    bob.WaitFor("Opens again in 0:0");
    bob.Photograph("quiz_standings");
    Await(bob, "PREPARATION");
    EXPECT_EQ(bob.Ask("quiz"), "PREPARATION in:Bob out:");

    // Those who fall last all win, but are paid only for those who fell before.
    for (const Player& player : {ann, cid}) StepOnPad(player);
    Answer({ann, bob}, {cid});
    Answer({}, {ann, bob});
    Await(bob, "ENDED");
    EXPECT_EQ(bob.Ask("quiz"), "ENDED in:Bob,Ann out:Cid");
    bob.WaitFor("You won the quiz! Points: +1");

    Await(bob, "IDLE");
    for (const Player& player : {bob, cid}) StepOnPad(player);
    Answer({}, {bob, cid});
    Await(cid, "ENDED");
    EXPECT_THAT(cid.Do("chat-log"), Contains(EndsWith("You won the quiz!")));
}

// Bob's report of his fall may come after the pose that shows him landing outside the arena, or after the reveal. A
// fall that is reported late is still a fall at that reveal: when all fall, all win.
TEST(Quiz, ThoseWhoFallTogetherOnALossyLineAllWin) {
    Town town;
    const Player ann = town.Join("Ann");
    const Player bob = town.Launch("Bob", town.ConnectOptions());
    bob.Do("wait-loaded");
    bob.Do("link 0.25 0.2 0.05");
    bob.Do("join Bob");
    const Player cid = town.Join("Cid");
    Hurry(town.Server());
    // As long as in town, for Bob's way from the pad to the platforms over his line.
    Configure(town.Server(), "{startingDuration: 5}");
    const auto winners = [&] {
        std::string standings = ann.Ask("quiz");
        const size_t in = standings.find("in:") + 3;
        std::vector<std::string> names;
        for (const auto name : std::views::split(standings.substr(in, standings.find(' ', in) - in), ',')) {
            names.emplace_back(name.begin(), name.end());
        }
        std::ranges::sort(names);
        return names;
    };
    for (int game = 1; game <= 12; ++game) {
        SCOPED_TRACE(fmt::format("game {}", game));
        for (const Player& player : {ann, bob, cid}) StepOnPad(player);
        // Each answers by the question that has reached it.
        for (const Player& player : {ann, bob, cid}) Await(player, "SHOWING_QUESTION");
        Answer({}, {ann, bob, cid});
        Await(ann, "ENDED");
        EXPECT_THAT(winners(), ElementsAre("Ann", "Bob", "Cid"));
        EXPECT_THAT(ann.Ask("quiz"), EndsWith("out:"));
        bob.WaitFor("You won the quiz!");
        Await(ann, "IDLE");
        town.Wait(0.5);
    }
    EXPECT_FALSE(town.Server().HasLogged("outside the arena"));
}

// The server knows which platforms drop. At the end of a reveal, one that it sees hovering over a dropped platform is
// out as one who fell, and one whose game has stopped is out for good, whatever it reports or fails to.
TEST(Quiz, AContestantWhoHoversOrFreezesIsOutAtTheReveal) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob");
    Hurry(town.Server());
    Configure(town.Server(), "{answerDuration: 8}");
    // Bob stays on the platform that drops, put back on it before he can reach the void.
    const auto hover = [&] {
        Await(ann, "REVEAL");
        while (town.Server().Ask("quiz").starts_with("REVEAL")) {
            bob.Do("quiz-answer wrong");
            bob.Wait(0.25);
        }
        Await(ann, "ENDED");
    };

    for (const Player& player : {ann, bob}) StepOnPad(player);
    Await(ann, "SHOWING_QUESTION");
    ann.Do("quiz-answer right");
    bob.Do("quiz-answer wrong");
    hover();
    EXPECT_EQ(ann.Ask("quiz"), "ENDED in:Ann out:Bob");
    EXPECT_TRUE(town.Server().HasLogged("Client 1 is out of the game: the server sees it where its platform dropped"));
    ann.WaitFor("You won the quiz!");
    Await(ann, "IDLE");

    // Where all fall, he is one of them, as a contestant whose game shows him the reveal late would be.
    for (const Player& player : {ann, bob}) StepOnPad(player);
    Await(ann, "SHOWING_QUESTION");
    for (const Player& player : {ann, bob}) player.Do("quiz-answer wrong");
    hover();
    EXPECT_EQ(ann.Ask("quiz"), "ENDED in:Ann,Bob out:");
    Await(ann, "IDLE");

    // Bob's game stops while the question is shown. Ann falls, and is the only one who fell.
    for (const Player& player : {ann, bob}) StepOnPad(player);
    Await(bob, "SHOWING_QUESTION");
    bob.Do("quiz-answer right");
    bob.Stall(true);
    ann.Do("quiz-answer wrong");
    Await(ann, "ENDED");
    EXPECT_EQ(ann.Ask("quiz"), "ENDED in:Ann out:Bob");
    EXPECT_TRUE(town.Server().HasLogged("Client 1 is out of the game: the server has not heard from it"));
    EXPECT_THAT(ann.Do("quiz-screen"), ElementsAre("We have a winner!", "Ann"));
    bob.Kill();
}

TEST(Quiz, ASoloGamePaysForTheQuestionReachedAndHidesASecret) {
    Town town;
    const Player ann = town.PlayOffline();
    Hurry(ann);
    ann.Do("quiz-ask {}", SWORD_QUESTION);
    Configure(ann, "{answerDuration: 8}");
    StepOnPad(ann);
    Await(ann, "SHOWING_QUESTION");
    Hurry(ann);
    ann.Do("quiz-answer wrong");
    ann.Wait(0.3);
    ann.Press("5");
    ann.Wait(4);
    EXPECT_FALSE(ann.Sees("Aura Farmer"));
    ann.Do("quiz-answer right");
    ann.Wait(0.3);
    ann.Press("5");
    ann.WaitFor("Aura Farmer", 2);
    Await(ann, "REVEAL");

    for (int question = 2; question <= 5; ++question) Answer({ann});
    Answer({}, {ann});
    ann.WaitFor("You reached question 6. Points: +1");
    ann.WaitFor("Sharpest Sword");
    ann.WaitFor("Nobody was left standing");

    Await(ann, "IDLE");
    StepOnPad(ann);
    for (int question = 1; question <= 20; ++question) Answer({ann});
    ann.WaitFor("You won the quiz! Points: +6");
}

TEST(Quiz, NobodyWhoLeavesStallsItAndALatecomerCatchesUp) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob"), cid = town.Join("Cid");
    Hurry(town.Server());
    Configure(town.Server(), "{preparationDuration: 4, answerDuration: 20}");

    // Away, and rescued, before the start.
    for (const Player& player : {ann, bob}) StepOnPad(player);
    bob.Say("/afk");
    UseUnstuck(ann);
    Await(cid, "IDLE");
    town.Wait(1.5);
    EXPECT_EQ(cid.Ask("quiz"), "IDLE in: out:");

    bob.Say("/afk");
    bob.Hold("W", 0.1);
    for (const Player& player : {ann, cid}) StepOnPad(player);
    Await(ann, "SHOWING_QUESTION");
    UseUnstuck(ann);
    ann.WaitFor("You left the quiz.");
    cid.Say("/afk");

    const Player dee = town.Join("Dee");
    EXPECT_EQ(dee.Do("quiz-screen"), bob.Do("quiz-screen"));
    EXPECT_NEAR(std::stod(dee.Ask("quiz-timer")), std::stod(bob.Ask("quiz-timer")), 0.2);
    EXPECT_TRUE(IsOnDeck(ann));

    bob.Quit();
    cid.Do("quiz-answer wrong");
    Await(dee, "ENDED");
    EXPECT_EQ(dee.Ask("quiz"), "ENDED in:Cid out:Ann");
    Await(dee, "IDLE");
}

// Where a contestant stands is what the server sees, not what the contestant's game says.
TEST(Quiz, AContestantTakenOutOfTheArenaLeavesTheGameAndNobodyJoinsFromAfar) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob"), cid = town.Join("Cid"), dee = town.Join("Dee");
    dee.Do("teleport 40 0 30");
    ann.Do("achieve standard");
    Hurry(town.Server());
    Configure(town.Server(), "{answerDuration: 8}");
    for (const Player& player : {ann, bob, cid}) StepOnPad(player);
    Await(ann, "SHOWING_QUESTION");
    EXPECT_THAT(Console(town, "tp 0 3"), HasSubstr("Teleported"));
    ann.WaitFor("You left the quiz.");
    EXPECT_THAT(ann.Ask("quiz"), AnyOf(HasSubstr("in:Bob,Cid out:Ann"), HasSubstr("in:Cid,Bob out:Ann")));
    EXPECT_GT(JumpHeight(ann), 2.2f) << "her double jump is back at once";
    for (const Player& player : {bob, cid}) player.Do("quiz-answer wrong");
    Await(ann, "ENDED");
    town.Wait(1);
    EXPECT_THAT(ann.Ask("quiz"), AnyOf("ENDED in:Bob,Cid out:Ann", "ENDED in:Cid,Bob out:Ann"));
    EXPECT_FALSE(ann.Sees("You won")) << "those who fell last win, not one who was elsewhere";
    EXPECT_LT(glm::distance(ann.PimletAt(), dee.PimletAt()), 5) << "left where the administrator put her";
    UseUnstuck(ann);
    ann.Wait(2);
    EXPECT_FALSE(IsOnDeck(ann)) << "the quiz no longer holds her";

    // A join counts only from the pad, and a place that is not a number is on no pad.
    Await(ann, "IDLE");
    for (const char* place : {"40 0 30", "nan nan nan"}) {
        ann.Do("teleport {}", place);
        ann.Do("quiz-join");
        town.Wait(1.5);
        EXPECT_EQ(town.Server().Ask("quiz"), "IDLE in: out:") << place;
    }
    StepOnPad(ann);
    town.Wait(1.5);
    EXPECT_EQ(town.Server().Ask("quiz"), "PREPARATION in:Ann out:") << "one player is enough in town";
}

TEST(Quiz, AFullHallStartsAtOnceAndNobodyPlaysWithoutAStartPointOrAnAvatar) {
    Town town;
    town.AllowError("no start point");
    const Player ann = town.Join("Ann"), bob = town.Join("Bob");
    Configure(town.Server(), "{maxPlayerCount: 2, endedDuration: 1}");
    Configure(bob, "{startPoints: [A1]}");
    StepOnPad(ann);
    Await(bob, "PREPARATION");
    StepOnPad(bob);
    town.Wait(1);
    EXPECT_EQ(ann.Ask("quiz"), "STARTING in:Ann out:Bob");
    EXPECT_TRUE(bob.HasLogged("no start point for participant 2"));
    EXPECT_LT(bob.PimletAt().y, 1);

    town.Server().Do("take-avatars");
    Await(ann, "IDLE");
    const size_t linesBefore = town.Server().TimesLogged("Start Participating");
    for (int join = 0; join < 50; ++join) ann.Do("quiz-join");
    town.Wait(0.5);
    EXPECT_EQ(town.Server().Ask("quiz"), "IDLE in: out:");
    EXPECT_EQ(town.Server().TimesLogged("Start Participating"), linesBefore + 1)
        << "a flood of joins writes one line a second";
    town.Wait(1);
    ann.Do("quiz-join");
    town.Wait(0.5);
    EXPECT_TRUE(town.Server().HasLogged("49 more like this from client 0 within 1 s: [Quiz] Start Participating"));
}

// Each attraction that takes the double jump away gives back only its own hold on it.
TEST(Quiz, EndingDoesNotGiveTheDoubleJumpBackOnTheTower) {
    Town town;
    const Player ann = town.Join("Ann"), bob = town.Join("Bob");
    ann.Do("achieve standard");
    ann.Wait(1);
    EXPECT_THAT(ann.Do("chat-log"), Contains(HasSubstr("but the secret ones unlocked! You can now double jump.")));
    EXPECT_GT(JumpHeight(ann), 2.2f);

    Hurry(town.Server());
    Configure(town.Server(), "{fallWindow: 8}");
    for (const Player& player : {ann, bob}) StepOnPad(player);
    Await(ann, "SHOWING_QUESTION");
    EXPECT_LT(JumpHeight(ann), 1.5f);
    ann.Do("quiz-answer wrong");
    bob.Do("quiz-answer right");
    ann.WaitFor("You fell!");
    ann.Wait(1);
    // The tower, where she stands, rescues her, and not the quiz that she fell out of, whichever of the two came
    // first: switched off and on, the tower comes after the quiz.
    const Vec3 checkpoint = ann.Where("Checkpoint1");
    ann.Do("teleport {} {} {}", checkpoint.x, checkpoint.y + 0.3f, checkpoint.z);
    ann.Wait(0.5);
    ann.Do("deactivate Climbing tower");
    ann.Do("activate Climbing tower");
    ann.Wait(0.5);
    UseUnstuck(ann);
    ann.Wait(1);
    EXPECT_LT(glm::distance(ann.PimletAt(), ann.Where("Climbing tower/Foot")), 0.5f);
    ann.Do("teleport {} {} {}", checkpoint.x, checkpoint.y + 0.3f, checkpoint.z);
    EXPECT_EQ(ann.Ask("quiz").substr(0, 6), "REVEAL");
    Await(ann, "ENDED");
    ann.Wait(0.5);
    EXPECT_LT(JumpHeight(ann), 1.5f);

    ann.Do("teleport 40 0 30");
    ann.Wait(1);
    EXPECT_GT(JumpHeight(ann), 2.2f);
}

TEST(Quiz, SpectatorsClimbToTheDeckAndStayOnIt) {
    Town town;
    const Player ann = town.PlayOffline();
    ann.Do("teleport 67.2 0 38.4");
    ann.Do("walk-to 53 53.4 10");
    ann.Do("walk-to 59.5 59.5");
    ann.Do("orbit 45");
    ann.Do("down W");
    ann.Press("Space");
    ann.Wait(2);
    ann.Do("up W");
    EXPECT_TRUE(IsOnDeck(ann));

    ann.Do("teleport 72 5 72");
    ann.Wait(2);
    EXPECT_TRUE(IsOnDeck(ann));
}

} // namespace
} // namespace pimlet::play
