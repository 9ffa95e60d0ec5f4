// A limit of one request in so many seconds of game time. The first always passes.
#pragma once

#include "engine/base/clock.h"

namespace pimlet {

class Cooldown {
public:
    explicit Cooldown(double interval) : m_interval(interval) {}

    // A refused request does not move the window.
    bool TryPass() {
        if (Clock::Time() - m_lastTime < m_interval) return false;
        m_lastTime = Clock::Time();
        return true;
    }

    void Reset() { m_lastTime = LONG_AGO; }

private:
    static constexpr double LONG_AGO = -100;

    double m_interval;
    double m_lastTime = LONG_AGO;
};

} // namespace pimlet
