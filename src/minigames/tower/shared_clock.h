// The local fixed-step clock, shifted to agree with the network's. The network's moves in ticks and is corrected now
// and then, so the shift only drifts towards it, unless it is far off.
#pragma once

#include <optional>

namespace pimlet {

class SharedClock {
public:
    static constexpr double MAX_DRIFT = 0.5, CORRECTION_SHARE = 0.02;

    // Corrects itself once for each fixed time, however often it is asked.
    double At(double fixedTime, std::optional<double> networkTime);

private:
    std::optional<double> m_offset;
    double m_lastUpdateTime = -1;
};

} // namespace pimlet
