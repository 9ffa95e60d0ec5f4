// The clocks and the one statistic that every run needs.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace pimlet {

inline double ReadClock(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// In seconds, and the same in every process.
inline double WallTime() {
    return ReadClock(CLOCK_MONOTONIC);
}

inline void SleepUntil(double wallTime) {
    std::this_thread::sleep_for(std::chrono::duration<double>(wallTime - WallTime()));
}

// Zero when there are no values.
inline double Percentile(std::vector<double> values, double percent) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, static_cast<size_t>(percent / 100 * static_cast<double>(values.size())))];
}

} // namespace pimlet
