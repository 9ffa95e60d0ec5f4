/*
 * Meters new entries with one bucket for each connection and one for each network. A bucket holds
 * a count and the time it was true, and its growth is worked out when it is read, so no timer is
 * needed. TryAdmit writes the grown counts back and charges both buckets, while
 * SecondsUntilAdmitted only reads. Saved and Restore carry the network buckets over a restart;
 * connections start afresh.
 */
#include "core/leaderboard/entry_admission.h"

#include <algorithm>

#include "engine/net/net_address.h"

namespace pimlet {

// A clock that was set back gives nothing, and takes nothing either.
double EntryAdmission::Bucket::At(const Allowance& allowance, double now) const {
    // For an address, 2 entries and 900 seconds give 2 + 900 / 360 = 4.5, and growth stops at the
    // burst of 12.
    return std::min(allowance.burst, entries + std::max(0.0, now - since) / allowance.secondsPerEntry);
}

double EntryAdmission::Bucket::SecondsUntilOne(const Allowance& allowance, double now) const {
    // A connection with 0.25 of an entry waits 0.75 * 600 = 450 seconds; from one whole entry up,
    // the wait is 0.
    return std::max(0.0, (1 - At(allowance, now)) * allowance.secondsPerEntry);
}

bool EntryAdmission::TryAdmit(int connectionId, std::string_view address, double now) {
    auto perConnection = m_connections.try_emplace(connectionId, Bucket{PER_CONNECTION.burst, now}).first;
    Bucket& connection = perConnection->second;
    // The growth so far is written back even if the request is then refused. Fractions are kept,
    // so asking often does not put off the next entry.
    connection = {connection.At(PER_CONNECTION, now), now};

    const std::string network = NetworkOf(address);
    auto perAddress = m_addresses.find(network);
    if (perAddress == m_addresses.end()) {
        // Must come before the new bucket goes in: that one is full, so the sweep would erase it
        // and leave perAddress dangling.
        PruneFullAddresses(now);
        perAddress = m_addresses.emplace(network, Bucket{PER_ADDRESS.burst, now}).first;
    }
    Bucket& household = perAddress->second;
    household = {household.At(PER_ADDRESS, now), now};
    if (connection.entries < 1 || household.entries < 1) return false;
    connection.entries -= 1;
    household.entries -= 1;
    return true;
}

double EntryAdmission::SecondsUntilAdmitted(int connectionId, std::string_view address, double now) const {
    // An unknown connection or network counts as having its full allowance, so it adds no wait. Of
    // two waits the longer holds, as both buckets must have an entry.
    double wait = 0;
    if (const auto connection = m_connections.find(connectionId); connection != m_connections.end())
        wait = connection->second.SecondsUntilOne(PER_CONNECTION, now);
    if (const auto household = m_addresses.find(NetworkOf(address)); household != m_addresses.end())
        wait = std::max(wait, household->second.SecondsUntilOne(PER_ADDRESS, now));
    return wait;
}

std::vector<EntryAdmission::StoredAddress> EntryAdmission::Saved(double now) const {
    std::vector<StoredAddress> saved;
    for (const auto& [network, bucket] : m_addresses) {
        // Grown up to now and stamped with now, so that after Restore the time spent shut down
        // counts as growth too.
        const double entries = bucket.At(PER_ADDRESS, now);
        if (entries < PER_ADDRESS.burst) saved.push_back({network, entries, now});
    }
    return saved;
}

void EntryAdmission::Restore(const std::vector<StoredAddress>& addresses) {
    m_connections.clear();
    m_addresses.clear();
    for (const StoredAddress& address : addresses) {
        // The clamp keeps a stored count from going below zero or above the present burst.
        m_addresses[address.Network] = {std::clamp(address.Entries, 0.0, PER_ADDRESS.burst), address.Since};
    }
}

// An address whose allowance has grown back in full is as good as new, so that many passers-by cost no memory.
void EntryAdmission::PruneFullAddresses(double now) {
    // This size only starts a sweep and is no cap: buckets that are partly used stay, however many
    // there are.
    if (m_addresses.size() < PRUNE_ABOVE) return;
    std::erase_if(m_addresses,
                  [&](const auto& entry) { return entry.second.At(PER_ADDRESS, now) >= PER_ADDRESS.burst; });
}

} // namespace pimlet
