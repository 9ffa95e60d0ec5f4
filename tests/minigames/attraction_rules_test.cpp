/*
 * Covers small rules of several attractions: the race timer's text, the races' HUD hook, a
 * back-and-forth motion, a clock shared between players and the ripples of a painting. The tests
 * share no state; the race test alone builds scene objects, while the rest call plain functions or
 * a local object with chosen times.
 */
#include <gtest/gtest.h>

#include "app/installers.h"
#include "minigames/painting/ripple_field.h"
#include "minigames/race/displays/ui_race.h"
#include "minigames/tower/shared_clock.h"
#include "minigames/watched_body.h"
#include "support/test_engine.h"
#include "ui/hud/hud_hooks.h"

namespace pimlet {
namespace {

RippleField::Sample SampleAt(const RippleField& field, Vec2 point) {
    return field.At(point, field.EdgeMask(point));
}

TEST(RaceTimer, ShowsSecondsAndWholeHundredths) {
    // Hundredths are cut off, not rounded (83.456 gives 45), and seconds run on past 60 because
    // there are no minutes.
    const std::pair<double, std::string> cases[] = {{0, "00:00"}, {5.5, "05:50"}, {83.456, "83:45"}, {125.5, "125:50"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(UIRace::TimerText(seconds), "<mspace=0.7em>" + text);
}

// The pause menu asks every race in the scene at once, however many come and go.
TEST(RaceHooks, OneQuestionServesEveryRace) {
    TestEngine engine(GameInstallers());
    const auto& isInMiniGame = HudHooks::Get().isInMiniGame;
    // Counted after the installers have run and before a race exists, so a hook added by any race
    // would change the size.
    const size_t asked = isInMiniGame.size();
    const auto race = [&] {
        return &engine.Build(R"(
- name: Race
  components:
    RaceMiniGameManager:
      {startingInvisibleWall: Wall, participateTrigger: Join, finishLineTrigger: Finish, countdownSoundLocation: Wall,
       clockSoundLocation: Wall}
  children: [{name: Wall}, {name: Join}, {name: Finish}])");
    };
    SceneObject* first = race();
    race();
    engine.Step();
    first->Destroy();
    engine.Step();
    race();
    engine.Step();
    EXPECT_EQ(isInMiniGame.size(), asked);
    EXPECT_TRUE(std::ranges::none_of(isInMiniGame, [](const auto& isIn) { return isIn(); })) << "nobody races";
}

TEST(ThereAndBack, WaitsAtBothEnds) {
    // Ten seconds out, two waiting, ten back, two waiting: a 24 s round. The motion is eased, so a
    // quarter of the way out gives (1 - cos 45°) / 2 = 0.1464, not 0.25.
    const std::pair<float, float> cases[] = {{0, 0}, {2.5, 0.1464}, {10, 1}, {12, 1}, {17, 0.5}, {22, 0}, {23.9, 0}};
    for (const auto& [time, share] : cases) EXPECT_NEAR(ThereAndBack(time, 10, 2), share, 1e-4) << time;
}

TEST(SharedClock, AbsorbsSmallCorrectionsAndAdoptsBigOnes) {
    SharedClock clock;
    EXPECT_EQ(clock.At(1, std::nullopt), 1);
    EXPECT_EQ(clock.At(2, 102), 102);
    // The clock expected 103, so the error is 0.3 and it shifts by just 0.006. Asking again at the
    // same local time must not shift it further. Next it expects 104.006, and an error of 0.694 is
    // adopted whole.
    EXPECT_NEAR(clock.At(3, 103.3), 103.006, 1e-9);
    EXPECT_NEAR(clock.At(3, 103.3), 103.006, 1e-9);
    EXPECT_NEAR(clock.At(4, 104.7), 104.7, 1e-9);
}

TEST(RippleField, SlopeMatchesTheSurfaceWhichNeverSinksFarNorLeavesTheFrame) {
    RippleField field;
    field.Add({0.3f, 0.1f}, 3, 0);
    field.Add({-0.2f, 0}, 1, 0.5);
    field.Advance(1.3);
    constexpr float STEP = 1e-4f;
    float highest = 0;
    for (float x = -0.78f; x < 0.79f; x += 0.037f) {
        const auto here = SampleAt(field, {x, 0.2f}), next = SampleAt(field, {x + STEP, 0.2f});
        EXPECT_GE(here.height, -field.settings.maxInward);
        // Compares the reported slope with the rise over a tiny step to the right.
        EXPECT_NEAR(here.slope.x, (next.height - here.height) / STEP, 0.02f) << x;
        highest = std::max(highest, here.height);
    }
    // A flat field would pass the slope check without proving anything.
    EXPECT_GT(highest, 0.02f);
    EXPECT_EQ(SampleAt(field, {0.8f, 0.1f}).height, 0);
}

TEST(RippleField, KeepsTheFourNewestUntilTheyDieAway) {
    RippleField field;
    // This strong ripple is the fifth newest once the loop has run, so it must not keep the field
    // moving.
    field.Add({}, 100, 0);
    for (int i = 0; i < 4; ++i) field.Add({}, 1, 0);
    field.Advance(5.2);
    EXPECT_FALSE(field.IsStill());
    field.Advance(5.4);
    EXPECT_TRUE(field.IsStill());
}

} // namespace
} // namespace pimlet
