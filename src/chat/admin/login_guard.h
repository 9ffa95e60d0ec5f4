// How many wrong administrator passwords each address may try. A few are free, for typing errors; each one after that
// locks the address out for twice as long as the one before, so guessing takes longer than anybody has. It counts by
// address and not by connection, so that connecting again starts nothing afresh.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace pimlet {

class LoginGuard {
public:
    static constexpr int FREE_FAILURES = 5;
    static constexpr double FIRST_LOCKOUT = 30;
    static constexpr double LONGEST_LOCKOUT = 3600;
    // After a day without a wrong password, an address starts again.
    static constexpr double MEMORY = 86400;

    // Seconds that the address must still wait before a password is even looked at, if any. `now` is in seconds.
    std::optional<double> LockedFor(const std::string& network, double now) const;
    // Gives the lockout that the failure starts, 0 while there are free ones left.
    double NoteFailure(const std::string& network, double now);
    void NoteSuccess(const std::string& network) { m_networks.erase(network); }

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
