#include "clients/pose_tally.h"

#include <gtest/gtest.h>

namespace pimlet {
namespace {

constexpr double TICK = 1.0 / 30;
constexpr uint32_t FAR_AWAY = 99;
// The server's clock less the watcher's.
constexpr double SERVER_AHEAD = 100;

struct Line {
    const char* name;
    // When the poses of the tick at this time arrive, on the server's clock.
    double (*arrival)(double tick);
    // Whether the tick's message is lost.
    bool (*isLost)(int tick) = [](int) { return false; };
    // Each walker's pose from a tick: the same stamp twice is the same pose sent again.
    int (*poseTick)(int tick) = [](int tick) { return tick; };
    // How long the welcome, which told the watcher the server's clock, took to arrive.
    double welcomeDelay = 0;
    double posesPerSecond;
};

double OnTime(double tick) {
    return tick + 0.005;
}

double HeldUpForThreeSeconds(double tick) {
    return tick >= 14 && tick < 17.02 ? 17.02 : OnTime(tick);
}

// Ten walkers are nearest and one is not, each posing every tick; the server's ticks from 10 s to 20 s are counted, and
// the watcher's frames run until as long after as a pose may still be played.
double CountPerSecond(const Line& line) {
    PoseTally tally(10 - SERVER_AHEAD, 20 - SERVER_AHEAD, SERVER_AHEAD - line.welcomeDelay);
    const std::vector<uint32_t> nearest = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<std::pair<double, int>> arrivals;
    for (int tick = 0; tick * TICK < 20 + PoseTally::LATEST; ++tick) {
        if (!line.isLost(tick)) arrivals.emplace_back(line.arrival(tick * TICK), tick);
    }
    std::ranges::stable_sort(arrivals, {}, &std::pair<double, int>::first);
    auto next = arrivals.begin();
    for (double frame = TICK / 2; frame < 20 + PoseTally::LATEST; frame += TICK) {
        for (; next != arrivals.end() && next->first <= frame; ++next) {
            const int tick = next->second;
            const double now = frame - SERVER_AHEAD;
            for (uint32_t walker = 1; walker <= nearest.size(); ++walker) {
                tally.Take(ToStamp(tick * TICK), walker, ToStamp(line.poseTick(tick) * TICK), now);
            }
            tally.Take(ToStamp(tick * TICK), FAR_AWAY, ToStamp(tick * TICK), now);
        }
        tally.EndFrame(nearest);
    }
    return tally.NearPoses() / tally.NearSeconds();
}

// A line that is held up across either end of the span only delays what it carries, and a player misses none of it;
// what arrives too late to be played, or after a newer pose of that walker, a player never sees.
TEST(PoseTally, CountsThePosesOfTheSpansTicksThatArriveInTimeToBePlayed) {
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
        // The 47 ticks from 14 s that the frame at 17.05 s takes more than 1.5 s late are lost: 300 - 47 in 10 s.
        {.name = "held up for three seconds", .arrival = HeldUpForThreeSeconds, .posesPerSecond = 25.3},
        {.name = "held up for three seconds, told the server's clock by a welcome that took three seconds",
         .arrival = HeldUpForThreeSeconds,
         .welcomeDelay = 3,
         .posesPerSecond = 25.3},
        {.name = "every other tick overtaken by the next",
         .arrival =
             [](double tick) { return std::lround(tick / TICK) % 2 == 0 ? OnTime(tick + TICK) + 0.001 : OnTime(tick); },
         .posesPerSecond = 15},
    };
    for (const Line& line : lines) EXPECT_NEAR(CountPerSecond(line), line.posesPerSecond, 0.05) << line.name;
}

} // namespace
} // namespace pimlet
