#include "clients/pose_tally.h"

#include <gtest/gtest.h>

namespace pimlet {
namespace {

constexpr double TICK = 1.0 / 30;
constexpr uint32_t FAR_AWAY = 99;

struct Line {
    const char* name;
    // When the poses of the tick at this time arrive.
    double (*arrival)(double tick);
    // Whether the tick's message is lost.
    bool (*isLost)(int tick) = [](int) { return false; };
    // Each walker's pose from a tick: the same stamp twice is the same pose sent again.
    int (*poseTick)(int tick) = [](int tick) { return tick; };
    double posesPerSecond;
};

double OnTime(double tick) {
    return tick + 0.005;
}

// Ten walkers are nearest and one is not, each posing every tick; the server's ticks from 10 s to 20 s are counted, and
// the watcher's frames run until a second after.
double CountPerSecond(const Line& line) {
    PoseTally tally(ToStamp(10), ToStamp(20));
    const std::vector<uint32_t> nearest = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int nextTick = 0;
    for (double frame = TICK / 2; frame < 21; frame += TICK) {
        for (; line.arrival(nextTick * TICK) <= frame; ++nextTick) {
            if (line.isLost(nextTick)) continue;
            for (uint32_t walker = 1; walker <= nearest.size(); ++walker) {
                tally.Take(ToStamp(nextTick * TICK), walker, ToStamp(line.poseTick(nextTick) * TICK));
            }
            tally.Take(ToStamp(nextTick * TICK), FAR_AWAY, ToStamp(nextTick * TICK));
        }
        tally.EndFrame(nearest);
    }
    return tally.NearPoses() / tally.NearSeconds();
}

// A line that is held up across either end of the span only delays what it carries, and a player misses none of it.
TEST(PoseTally, CountsTheSpansTicksHoweverLateTheirPosesArrive) {
    const Line lines[] = {
        {.name = "on time", .arrival = OnTime, .posesPerSecond = 30},
        {.name = "behind at the start and caught up",
         .arrival = [](double tick) { return tick >= 9.5 && tick < 10.3 ? 10.3 : OnTime(tick); },
         .posesPerSecond = 30},
        {.name = "fallen behind at the end",
         .arrival = [](double tick) { return tick >= 19.5 && tick < 20.3 ? 20.3 : OnTime(tick); },
         .posesPerSecond = 30},
        {.name = "a tick in ten lost",
         .arrival = OnTime,
         .isLost = [](int tick) { return tick % 10 == 0; },
         .posesPerSecond = 27},
        {.name = "every pose sent twice",
         .arrival = OnTime,
         .poseTick = [](int tick) { return tick - tick % 2; },
         .posesPerSecond = 15},
    };
    for (const Line& line : lines) EXPECT_DOUBLE_EQ(CountPerSecond(line), line.posesPerSecond) << line.name;
}

} // namespace
} // namespace pimlet
