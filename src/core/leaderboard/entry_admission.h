// Who may open a new leaderboard entry now. Points are the client's word and an entry is never removed, so one machine
// that connects again and again must not fill the board: each connection and each address opens a few entries at
// once, then one in a while.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pimlet {

class EntryAdmission {
public:
    struct Allowance {
        double burst;
        double secondsPerEntry;
    };
    // A player needs one entry; a few more let a household share a home connection.
    static constexpr Allowance PER_CONNECTION{1, 600};
    static constexpr Allowance PER_ADDRESS{4, 1800};

    // Takes one entry from both allowances, or from neither. `now` is in seconds.
    bool TryAdmit(int connectionId, std::string_view address, double now);
    void Forget(int connectionId) { m_connections.erase(connectionId); }

    // The server's own machine is held to the allowance of each connection only: every crowd that an operator starts
    // for a test comes from there, and a program on the server's machine needs no leaderboard to do harm.
    static bool IsLoopback(std::string_view host);

    // The address without its port: "10.0.0.1:5000" and "[::1]:5000" give "10.0.0.1" and "::1".
    static std::string_view HostOf(std::string_view address);

private:
    struct Bucket {
        double entries;
        double since;

        double At(const Allowance& allowance, double now) const;
    };
    static constexpr size_t PRUNE_ABOVE = 4096;

    void PruneFullAddresses(double now);

    std::unordered_map<int, Bucket> m_connections;
    std::map<std::string, Bucket, std::less<>> m_addresses;
};

} // namespace pimlet
