// Who may open a new leaderboard entry now. Points are the client's word and an entry is never removed, so one machine
// that connects again and again must not fill the board: each connection and each address (an IPv6 /64, as one
// household holds it) opens a few entries at once, then one in a while. What an address has used outlasts a restart.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/storage/save_value.h"

namespace pimlet {

class EntryAdmission {
public:
    struct Allowance {
        double burst;
        double secondsPerEntry;
    };
    // A player needs one entry.
    static constexpr Allowance PER_CONNECTION{1, 600};
    // Twenty players behind one router all have theirs within the hour, and one machine gets some 250 a day: months
    // to fill the board.
    static constexpr Allowance PER_ADDRESS{12, 360};

    // What an address has left, as it is saved.
    struct StoredAddress {
        std::string Network;
        double Entries = 0;
        double Since = 0;

        void Store(StoredFields& fields) { fields("Network", Network)("Entries", Entries)("Since", Since); }
    };

    // Takes one entry from both allowances, or from neither. `now` is in seconds of UTC, so that it means the same
    // after a restart.
    bool TryAdmit(int connectionId, std::string_view address, double now);
    // How long until TryAdmit would give one.
    double SecondsUntilAdmitted(int connectionId, std::string_view address, double now) const;
    void Forget(int connectionId) { m_connections.erase(connectionId); }

    // The addresses that have not grown back their whole allowance.
    std::vector<StoredAddress> Saved(double now) const;
    void Restore(const std::vector<StoredAddress>& addresses);

private:
    struct Bucket {
        double entries;
        double since;

        double At(const Allowance& allowance, double now) const;
        double SecondsUntilOne(const Allowance& allowance, double now) const;
    };
    static constexpr size_t PRUNE_ABOVE = 4096;

    void PruneFullAddresses(double now);

    std::unordered_map<int, Bucket> m_connections;
    std::map<std::string, Bucket, std::less<>> m_addresses;
};

} // namespace pimlet
