// Keeps what is sent to one peer below the rate at which that peer would ban the sender.
//
// A burst of 14 % of the limit and a steady 75 % stay under 90 % in any second, which leaves room for datagrams that
// the network bunches up. With a limit of 0 nothing is held back.
#pragma once

#include <algorithm>
#include <cstddef>

#include "transport/io/ticks.h"

namespace nerivo {

class SendPacer {
public:
    // What a connection has spent, as the time at which it will have earned it all back.
    struct Account {
        Ticks PaidUntil = 0;
    };

    explicit SendPacer(int64_t peerLimitPerSecond)
        : m_cost(peerLimitPerSecond == 0 ? 0 : TicksPerSecond * 100 / (peerLimitPerSecond * STEADY_PERCENT)),
          m_burst(std::max<int64_t>(1, peerLimitPerSecond * BURST_PERCENT / 100)) {}

    // How many datagrams may leave now.
    size_t Allowance(const Account& account, Ticks now) const {
        if (m_cost == 0) return SIZE_MAX;
        const Ticks debt = std::max<Ticks>(0, account.PaidUntil - now);
        return std::max<int64_t>(0, (m_burst * m_cost - debt) / m_cost);
    }

    // When this many datagrams may leave (at most a burst's), at the earliest now.
    Ticks NextCredit(const Account& account, Ticks now, int64_t count = 1) const {
        return std::max(now, account.PaidUntil - (m_burst - std::clamp<int64_t>(count, 1, m_burst)) * m_cost);
    }

    void Spend(Account& account, Ticks now) const { account.PaidUntil = std::max(account.PaidUntil, now) + m_cost; }

    // For a message that the peer has to acknowledge. Were those sent at the full rate, the acknowledgements would use
    // up the peer's whole allowance, and it could say nothing of its own for as long as a download lasts.
    void AddSurcharge(Account& account) const { account.PaidUntil += m_cost * SURCHARGE_PERCENT / 100; }

private:
    static constexpr int64_t BURST_PERCENT = 14;
    static constexpr int64_t STEADY_PERCENT = 75;
    static constexpr int64_t SURCHARGE_PERCENT = 20;

    Ticks m_cost;
    int64_t m_burst;
};

} // namespace nerivo
