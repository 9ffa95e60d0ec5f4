/*
 * Adds to the fixed time an offset that is corrected at most once per fixed time.
 */
#include "minigames/tower/shared_clock.h"

#include <cmath>
#include <utility>

namespace pimlet {

double SharedClock::At(double fixedTime, std::optional<double> networkTime) {
    if (std::exchange(m_lastUpdateTime, fixedTime) != fixedTime && networkTime) {
        const double wanted = *networkTime - fixedTime;
        // With an offset of 10 and 10.4 wanted, the result is 10.008; with 10.6 wanted, it jumps
        // there.
        const bool isClose = m_offset && std::abs(wanted - *m_offset) <= MAX_DRIFT;
        m_offset = isClose ? *m_offset + (wanted - *m_offset) * CORRECTION_SHARE : wanted;
    }
    return fixedTime + m_offset.value_or(0);
}

} // namespace pimlet
