#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "app/game.h"

namespace pimlet {
namespace {

constexpr int RATE = 30;
constexpr double FRAME = 1.0 / RATE;

// When each frame starts over the seconds, as the game's loop runs them: a frame takes what `length` gives for its
// number, and then waits for the next one's due time, if that is still to come.
std::vector<double> FrameStarts(double seconds, const std::function<double(int)>& length) {
    std::vector<double> starts;
    double now = 0;
    for (double due = now; now < seconds; now = std::max(now, due)) {
        starts.push_back(now);
        now += length(static_cast<int>(starts.size()) - 1);
        due = NextFrameDue(due, now, RATE);
    }
    return starts;
}

// Ten seconds, less half a frame so that the count does not hang on how the last due time rounds.
constexpr double TEN_SECONDS = 10 - FRAME / 2;

int FramesBetween(const std::vector<double>& starts, double from, double until) {
    return static_cast<int>(
        std::ranges::count_if(starts, [&](double start) { return from <= start && start < until; }));
}

TEST(FrameBeat, AFewLongFramesAmongShortOnesCostNoFrames) {
    struct Case {
        const char* name;
        std::function<double(int)> length;
        int frames;
    };
    const Case cases[] = {
        {"all short", [](int) { return 0.020; }, 300},
        // As a crowd's server runs, whose frames with two physics steps in them may run a few milliseconds long.
        {"one in three long", [](int frame) { return frame % 3 == 0 ? 0.039 : 0.020; }, 300},
        {"one in thirty three times as long as a frame", [](int frame) { return frame % 30 == 0 ? 0.1 : 0.020; }, 300},
        // As when the machine is busy for a while, or two physics steps take longer than a frame.
        {"twenty long in a row each second", [](int frame) { return frame % 30 < 20 ? 0.040 : 0.015; }, 300},
        // More work than the beat has room for runs at the pace of the work, and owes nothing afterwards.
        {"all long", [](int) { return 0.040; }, 250},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(FramesBetween(FrameStarts(10, test.length), 0, TEN_SECONDS), test.frames) << test.name;
    }
}

TEST(FrameBeat, AStallIsLetGoRatherThanRushedThrough) {
    const std::vector<double> starts = FrameStarts(10, [](int frame) { return frame == 30 ? 2.0 : 0.010; });
    // Of the 59 frames that were due while it lasted, the beat makes up a quarter of a second's worth as fast as they
    // run, and then keeps its pace.
    EXPECT_EQ(FramesBetween(starts, 0, TEN_SECONDS), 300 - 59 + 8);
    EXPECT_EQ(FramesBetween(starts, 3.0, 3.0 + FRAME), 4);
    for (double second = 3.5; second < 9; second += 0.5) EXPECT_EQ(FramesBetween(starts, second, second + 1), 30);
}

TEST(FrameBeat, WithNoRateEachFrameFollowsAtOnce) {
    EXPECT_EQ(NextFrameDue(5, 7.25, 0), 7.25);
}

} // namespace
} // namespace pimlet
