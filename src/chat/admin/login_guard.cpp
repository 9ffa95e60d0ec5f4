/*
 * Keeps a record of failures for each network string and turns it into a lockout time. NoteFailure
 * counts and locks, while LockedFor only reads, so a caller has to ask it before checking a
 * password.
 */
#include "chat/admin/login_guard.h"

#include <algorithm>
#include <cmath>

namespace pimlet {

std::optional<double> LoginGuard::LockedFor(const std::string& network, double now) const {
    const auto found = m_networks.find(network);
    if (found == m_networks.end() || found->second.lockedUntil <= now) return std::nullopt;
    return found->second.lockedUntil - now;
}

double LoginGuard::NoteFailure(const std::string& network, double now) {
    // Only a network without a record makes the map grow, so only then is a scan worth its cost.
    if (!m_networks.contains(network)) Prune(now);
    Record& record = m_networks[network];
    if (now - record.lastFailure >= MEMORY) record = {};
    record.failures += 1;
    record.lastFailure = now;
    const int beyond = record.failures - FREE_FAILURES;
    if (beyond <= 0) return 0;
    // The sixth failure gives 30 * 2^0 = 30 seconds and the seventh 60. The thirteenth would give
    // 3840 and is cut to 3600. The inner limit keeps the power small however many failures pile
    // up.
    const double lockout = std::min(LONGEST_LOCKOUT, FIRST_LOCKOUT * std::exp2(std::min(beyond - 1, 30)));
    record.lockedUntil = now + lockout;
    return lockout;
}

std::vector<LoginGuard::StoredNetwork> LoginGuard::Saved(double now) const {
    std::vector<StoredNetwork> saved;
    for (const auto& [network, record] : m_networks) {
        if (now - record.lastFailure < MEMORY || record.lockedUntil > now)
            saved.push_back({network, record.failures, record.lastFailure, record.lockedUntil});
    }
    // The map has no stable order, so sorting makes equal records save alike.
    std::ranges::sort(saved, {}, &StoredNetwork::Network);
    return saved;
}

// A lockout longer than any that the guard gives is damage, and is cut to the longest.
void LoginGuard::Restore(const std::vector<StoredNetwork>& networks) {
    m_networks.clear();
    for (const StoredNetwork& stored : networks) {
        if (stored.Network.empty() || stored.Failures <= 0) continue;
        m_networks[stored.Network] = {stored.Failures, stored.LastFailure,
                                      std::min(stored.LockedUntil, stored.LastFailure + LONGEST_LOCKOUT)};
    }
}

// Many passers-by who once mistyped cost no memory.
void LoginGuard::Prune(double now) {
    if (m_networks.size() < PRUNE_ABOVE) return;
    std::erase_if(m_networks, [&](const auto& entry) {
        return now - entry.second.lastFailure >= MEMORY && entry.second.lockedUntil <= now;
    });
}

} // namespace pimlet
