// What the game costs over time, for the benchmarks.

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "drive/session.h"

namespace pimlet::drive {
namespace {

void Profile(Session& session, Arguments& arguments) {
    // At least one frame, even for 0 seconds, so that the mean has a divisor and the list has a
    // last entry.
    const int frames = std::max(RoundToInt(arguments.Number() / session.FrameTime()), 1);
    session.Measure(); // the first drawing of anything also uploads it
    std::vector<double> times;
    int draws = 0, triangles = 0;
    for (int frame = 0; frame < frames; ++frame) {
        session.Step();
        const FrameCost cost = session.Measure();
        times.push_back(cost.cpuMilliseconds);
        // The two peaks are kept apart and may come from different frames.
        draws = std::max(draws, cost.draws);
        triangles = std::max(triangles, cost.triangles);
    }
    // The percentile and the worst time are read by position, so the times must be in order: of
    // 200 frames, index 198 is the p99.
    std::ranges::sort(times);
    session.Print(R"({{"draws": {}, "triangles": {}, "mean_ms": {:.2f}, "p99_ms": {:.2f}, "worst_ms": {:.2f}}})", draws,
                  triangles, std::reduce(times.begin(), times.end()) / frames, times[frames * 99 / 100], times.back());
}

// In small groups on a spiral round the fountain: hundreds from one spot would land in a heap.
void FillTheSquare(Session& session, Arguments& arguments) {
    constexpr int GROUP = 5;
    constexpr float GOLDEN_ANGLE = 137.5f, INNER_RADIUS = 8, OUTER_RADIUS = 24;
    const int count = arguments.Integer();
    // Clears the old bots first; set-bots takes a total, so each later call adds only the new
    // group at its spot.
    session.Run("set-bots 0");
    session.Wait(0.5);
    // Runs one group past the count to catch a remainder: 12 bots come as 5, 10 and 12. For a
    // count of 0 the loop does not run.
    for (int bots = GROUP; bots < count + GROUP; bots += GROUP) {
        // The square root keeps the outer groups from thinning out: 25 of 100 bots are already
        // halfway, at radius 16.
        const float radius = Lerp(INNER_RADIUS, OUTER_RADIUS, std::sqrt(static_cast<float>(bots) / count));
        const Vec3 spot = FromYaw(GOLDEN_ANGLE * bots / GROUP) * FORWARD * radius;
        session.Run(fmt::format("set-bots {} at {} 0.5 {}", std::min(bots, count), spot.x, spot.z));
        session.Step();
    }
}

void PrintHeap(Session& session, Arguments&) {
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks are mapped outside the heap and counted separately, so both figures are needed.
    session.Print("{}", (heap.uordblks + heap.hblkhd) / 1024);
}

const Command PROFILE("profile", "SECONDS", "measures every frame; prints the most draws and triangles, and the times",
                      &Profile);
const Command CROWD("crowd", "COUNT", "on a server: fills the square with so many bots", &FillTheSquare);
const Command HEAP("heap", "", "prints how many kilobytes are allocated", &PrintHeap);

} // namespace
} // namespace pimlet::drive
