#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ranges>
#include <vector>

#include "app/game.h"

namespace pimlet {
namespace {

constexpr int RATE = 30;
constexpr double FRAME = 1.0 / RATE;

// When each frame starts over the seconds, as the game's loop runs them: a frame takes what `length` gives for its
// number, and then waits for the next one's due time, if that is still to come. A dedicated server's loop catches up.
std::vector<double> FrameStarts(double seconds, const std::function<double(int)>& length, bool isServer = true) {
    std::vector<double> starts;
    double now = 0;
    for (double due = now; now < seconds; now = std::max(now, due)) {
        starts.push_back(now);
        now += length(static_cast<int>(starts.size()) - 1);
        due = NextFrameDue(due, now, RATE, isServer);
    }
    return starts;
}

// Ten seconds, less half a frame so that the count does not hang on how the last due time rounds.
constexpr double TEN_SECONDS = 10 - FRAME / 2;

int FramesBetween(const std::vector<double>& starts, double from, double until) {
    return static_cast<int>(
        std::ranges::count_if(starts, [&](double start) { return from <= start && start < until; }));
}

struct Case {
    const char* name;
    std::function<double(int)> length;
    int frames;
};

const Case CASES[] = {
    {"all short", [](int) { return 0.020; }, 300},
    // As a crowd's server runs, whose frames with two physics steps in them may run a few milliseconds long.
    {"one in three long", [](int frame) { return frame % 3 == 0 ? 0.039 : 0.020; }, 300},
    {"one in thirty three times as long as a frame", [](int frame) { return frame % 30 == 0 ? 0.1 : 0.020; }, 300},
    // As when the machine is busy for a while, or two physics steps take longer than a frame.
    {"twenty long in a row each second", [](int frame) { return frame % 30 < 20 ? 0.040 : 0.015; }, 300},
    // More work than the beat has room for runs at the pace of the work, and owes nothing afterwards.
    {"all long", [](int) { return 0.040; }, 250},
};

TEST(FrameBeat, AFewLongFramesAmongShortOnesCostNoFrames) {
    for (const Case& test : CASES) {
        EXPECT_EQ(FramesBetween(FrameStarts(10, test.length), 0, TEN_SECONDS), test.frames) << test.name;
    }
}

TEST(FrameBeat, AStallIsLetGoRatherThanRushedThrough) {
    // A stall as long as a big town's save, or a paused machine; and one just past the most that is made up.
    for (const double stall : {2.0, 0.3}) {
        const std::vector<double> starts = FrameStarts(10, [&](int frame) { return frame == 30 ? stall : 0.010; });
        const double end = 1 + stall;
        // The frames that were due while it lasted are not made up: the beat starts again when it ends.
        const int missed = static_cast<int>(std::lround(stall * RATE)) - 1;
        EXPECT_EQ(FramesBetween(starts, 0, TEN_SECONDS), 300 - missed) << stall;
        EXPECT_EQ(FramesBetween(starts, end - FRAME / 2, end + 1.5 * FRAME), 2) << stall;
        for (double second = end + FRAME / 2; second + 1 < 10; second += 0.5) {
            EXPECT_EQ(FramesBetween(starts, second, second + 1), 30) << stall << " from " << second;
        }
    }
}

// A client's rate is a cap, which keeps it from drawing more frames than are wanted: one that ends late is not made up.
TEST(FrameBeat, AClientNeverStartsTwoFramesCloserThanItsRate) {
    for (const Case& test : CASES) {
        const std::vector<double> starts = FrameStarts(10, test.length, false);
        const auto gaps = std::views::iota(size_t{1}, starts.size()) |
                          std::views::transform([&](size_t at) { return starts[at] - starts[at - 1]; });
        EXPECT_GE(std::ranges::min(gaps), FRAME - 1e-9) << test.name;
    }
    // And so long frames cost a client frames, as they always have: here one in three long.
    EXPECT_EQ(FramesBetween(FrameStarts(10, CASES[1].length, false), 0, TEN_SECONDS), 284);
}

TEST(FrameBeat, WithNoRateEachFrameFollowsAtOnce) {
    for (const bool isServer : {true, false}) EXPECT_EQ(NextFrameDue(5, 7.25, 0, isServer), 7.25);
}

} // namespace
} // namespace pimlet
