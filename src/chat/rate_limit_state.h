// A sender's allowance of chat lines: a few at once, then one a second.
#pragma once

#include <algorithm>

namespace pimlet {

struct RateLimitState {
    static constexpr double RATE_LIMIT_BURST = 5;
    static constexpr double RATE_LIMIT_REFILL_PER_SECOND = 1;

    double Tokens = RATE_LIMIT_BURST;
    double LastRefillTime = 0;

    bool TryConsume(double now) {
        Tokens = std::min(RATE_LIMIT_BURST, Tokens + (now - LastRefillTime) * RATE_LIMIT_REFILL_PER_SECOND);
        LastRefillTime = now;
        if (Tokens < 1) return false;
        Tokens -= 1;
        return true;
    }
};

} // namespace pimlet
