// The library's unit of time: 100 ns on a monotonic clock.
#pragma once

#include <cstdint>

namespace nerivo {

using Ticks = int64_t;

inline constexpr Ticks TicksPerMillisecond = 10'000;
inline constexpr Ticks TicksPerSecond = 1000 * TicksPerMillisecond;

constexpr Ticks Milliseconds(int64_t count) {
    return count * TicksPerMillisecond;
}

} // namespace nerivo
