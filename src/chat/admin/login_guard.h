// How many wrong administrator passwords each address may try. A few are free, for typing errors; each one after that
// locks the address out for twice as long as the one before, so guessing takes longer than anybody has. It counts by
// address and not by connection, so that connecting again starts nothing afresh, and it is kept in the server's save
// file, so that neither does a restart.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/storage/save_value.h"

namespace pimlet {

class LoginGuard {
public:
    static constexpr int FREE_FAILURES = 5;
    static constexpr double FIRST_LOCKOUT = 30;
    static constexpr double LONGEST_LOCKOUT = 3600;
    // After a day without a wrong password, an address starts again.
    static constexpr double MEMORY = 86400;

    // What an address has failed, as it is saved.
    struct StoredNetwork {
        std::string Network;
        int Failures = 0;
        double LastFailure = 0;
        double LockedUntil = 0;

        void Store(StoredFields& fields) {
            fields("Network", Network)("Failures", Failures)("LastFailure", LastFailure)("LockedUntil", LockedUntil);
        }
    };

    // Seconds that the address must still wait before a password is even looked at, if any. `now` is in seconds of
    // UTC, so that it means the same after a restart.
    std::optional<double> LockedFor(const std::string& network, double now) const;
    // Gives the lockout that the failure starts, 0 while there are free ones left.
    double NoteFailure(const std::string& network, double now);
    // True when the address had failed before.
    bool NoteSuccess(const std::string& network) { return m_networks.erase(network) > 0; }

    // The addresses that a day has not yet forgiven.
    std::vector<StoredNetwork> Saved(double now) const;
    void Restore(const std::vector<StoredNetwork>& networks);

private:
    struct Record {
        int failures = 0;
        double lastFailure = 0;
        double lockedUntil = 0;
    };
    static constexpr size_t PRUNE_ABOVE = 4096;

    void Prune(double now);

    std::unordered_map<std::string, Record> m_networks;
};

} // namespace pimlet
