/*
 * Checks that a newer fade takes over from an older one, and that a transition holds its black
 * until it is ready or its time is up. Callbacks add their names to a shared list, so one
 * comparison covers which of them ran and in what order.
 */
#include "ui/overlays/screen_fader.h"

#include <gmock/gmock.h>

#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/install.h"
#include "support/test_engine.h"
#include "ui/install.h"

namespace pimlet {
namespace {

using testing::ElementsAre;

class Fader : public testing::Test {
protected:
    ScreenFader::Action Note(const char* event) {
        return [this, event] { events.push_back(event); };
    }
    // The fixture builds no other controls, so a hit here means that the fader is blocking the
    // pointer.
    static bool TakesThePointer() { return CanvasEvents::HitTest({100, 100}) != nullptr; }

    TestEngine engine{{InstallCanvas, InstallUi}, {}};
    ScreenFader& fader = *ScreenFader::Instance();
    std::vector<std::string> events;
};

TEST_F(Fader, AFadeReplacesTheOneBeforeAndDropsItsCallback) {
    // A fade of no length ends within the call, callback included, with no frame in between.
    fader.FadeToBlack(0, Note("at once"));
    EXPECT_TRUE(fader.IsBlack() && TakesThePointer());
    fader.FadeFromBlack(1, Note("replaced"));
    engine.Advance(0.5);
    fader.FadeFromBlack(1, Note("clear"));
    // Fades must run on real time, or this one would stand still with the game's clock.
    Clock::SetTimeScale(0);
    engine.Advance(1.1);
    EXPECT_THAT(events, ElementsAre("at once", "clear"));
    EXPECT_FALSE(fader.IsFading() || TakesThePointer());
}

TEST_F(Fader, ATransitionStaysBlackUntilReadyOrTimedOut) {
    for (const bool becomesReady : {true, false}) {
        bool ready = false;
        fader.FadeTransition({.onBlack = Note("black"),
                              .onComplete = Note("done"),
                              .holdUntil = [&] { return ready; },
                              .holdTimeout = 2,
                              .onHoldTimeout = Note("late")});
        // Part of these two seconds goes on fading to black, so the hold has not yet reached its
        // own limit of 2.
        engine.Advance(2);
        EXPECT_TRUE(fader.IsBlack());
        ready = becomesReady;
        engine.Advance(1);
    }
    // A timeout adds "late" but does not replace "done": the transition still completes.
    EXPECT_THAT(events, ElementsAre("black", "done", "black", "late", "done"));
}

} // namespace
} // namespace pimlet
