#include "core/leaderboard/entry_admission.h"

#include <algorithm>

namespace pimlet {

double EntryAdmission::Bucket::At(const Allowance& allowance, double now) const {
    return std::min(allowance.burst, entries + (now - since) / allowance.secondsPerEntry);
}

bool EntryAdmission::TryAdmit(int connectionId, std::string_view address, double now) {
    const std::string_view host = HostOf(address);
    auto perConnection = m_connections.try_emplace(connectionId, Bucket{PER_CONNECTION.burst, now}).first;
    Bucket& connection = perConnection->second;
    connection = {connection.At(PER_CONNECTION, now), now};
    if (IsLoopback(host)) {
        if (connection.entries < 1) return false;
        connection.entries -= 1;
        return true;
    }

    auto perAddress = m_addresses.find(host);
    if (perAddress == m_addresses.end()) {
        PruneFullAddresses(now);
        perAddress = m_addresses.emplace(std::string(host), Bucket{PER_ADDRESS.burst, now}).first;
    }

    Bucket& machine = perAddress->second;
    machine = {machine.At(PER_ADDRESS, now), now};
    if (connection.entries < 1 || machine.entries < 1) return false;
    connection.entries -= 1;
    machine.entries -= 1;
    return true;
}

std::string_view EntryAdmission::HostOf(std::string_view address) {
    if (address.starts_with('[')) {
        const size_t close = address.find(']');
        return close == address.npos ? address : address.substr(1, close - 1);
    }
    const size_t colon = address.find(':');
    const bool hostAndPort = colon != address.npos && address.find(':', colon + 1) == address.npos;
    return hostAndPort ? address.substr(0, colon) : address;
}

bool EntryAdmission::IsLoopback(std::string_view host) {
    return host == "::1" || host.starts_with("127.") || host == "localhost";
}

// An address whose allowance has grown back in full is as good as new, so that many passers-by cost no memory.
void EntryAdmission::PruneFullAddresses(double now) {
    if (m_addresses.size() < PRUNE_ABOVE) return;
    std::erase_if(m_addresses,
                  [&](const auto& entry) { return entry.second.At(PER_ADDRESS, now) >= PER_ADDRESS.burst; });
}

} // namespace pimlet
