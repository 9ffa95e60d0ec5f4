/*
 * Keeps a ring of recent frame rates with their running sum, so the mean needs no pass over the
 * samples.
 */
#include "ui/pause/fps_counter.h"

namespace pimlet {

void FPSCounter::OnUpdate() {
    const double frameTime = Clock::UnscaledDeltaTime();
    const auto rate = static_cast<int16_t>(frameTime > 0 ? RoundToInt(std::min<double>(1 / frameTime, INT16_MAX)) : 0);
    m_indexSample = (m_indexSample + 1) % m_fpsSamples.size();
    // The oldest sample leaves as the new one enters: 144 replacing 60 adds 84 to the sum.
    m_fpsSum += rate - std::exchange(m_fpsSamples[m_indexSample], rate);
}

} // namespace pimlet
