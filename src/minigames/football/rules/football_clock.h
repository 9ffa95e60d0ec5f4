// Network time with a client's corrections ironed out, so that the ball does not stutter with them.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace pimlet {

class FootballClock {
public:
    static constexpr double MAX_DRIFT = 0.25;

    // Once a frame.
    double Follow(double networkTime, double deltaTime) {
        const double drift = m_clock ? networkTime - (*m_clock + deltaTime) : 0;
        const double keptShare = std::abs(drift) > MAX_DRIFT ? 0 : 1 - std::min(1.0, 2 * deltaTime);
        m_clock = networkTime - drift * keptShare;
        return *m_clock;
    }

private:
    std::optional<double> m_clock;
};

} // namespace pimlet
