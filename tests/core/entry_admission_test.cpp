/*
 * Checks how often new leaderboard entries may be opened, limited both by connection and by
 * network address. Time is passed in as seconds, so a day can be run through in a loop. Tests that
 * look at the address limit use a new connection each time, or forget the old one, to keep the
 * connection limit out of the way.
 */
#include "core/leaderboard/entry_admission.h"

#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace pimlet {
namespace {

// The first twelve at once, then one every six minutes from the twelfth on.
constexpr int ADMITTED_IN_A_DAY = 12 + (86400 - 12) / 360;

TEST(EntryAdmission, OneConnectionOpensOneEntryThenOneInAWhile) {
    EntryAdmission admission;
    EXPECT_TRUE(admission.TryAdmit(1, "10.0.0.1:5000", 0));
    EXPECT_FALSE(admission.TryAdmit(1, "10.0.0.1:5000", 599));
    // The refused try at 599 did not restart the wait, which runs from the admission at 0.
    EXPECT_TRUE(admission.TryAdmit(1, "10.0.0.1:5000", 600));
    EXPECT_FALSE(admission.TryAdmit(1, "10.0.0.1:5000", 601));
}

TEST(EntryAdmission, OneMachineCannotFillTheBoardByConnectingAgain) {
    EntryAdmission admission;
    int admitted = 0;
    double now = 0;
    // A day of a new connection, from a new port, every second.
    for (int connection = 0; connection < 86400; ++connection, now += 1) {
        // Only the host part of the address stays the same, so neither a new number nor a new port
        // may help.
        admitted += admission.TryAdmit(connection, fmt::format("10.0.0.1:{}", 1024 + connection % 60000), now);
        admission.Forget(connection);
    }
    // 12 + 86388 / 360 in whole numbers is 12 + 239 = 251.
    EXPECT_EQ(admitted, ADMITTED_IN_A_DAY);

    EXPECT_TRUE(admission.TryAdmit(0, "10.0.0.2:5000", now)) << "another machine is not held back";
}

// Each player asks again with the next minute's point.
TEST(EntryAdmission, TwentyPlayersBehindOneRouterAllHaveTheirEntriesWithinTheHour) {
    EntryAdmission admission;
    std::vector<bool> hasEntry(20);
    double lastAdmitted = 0;
    for (double now = 0; now <= 3600; now += 60) {
        for (int player = 0; player < 20; ++player) {
            // A player who has an entry stops asking and takes nothing from the shared allowance.
            // Twelve get in at 0 and the other eight one every 360 s, the last at 2880.
            if (hasEntry[player] || !admission.TryAdmit(player, fmt::format("127.0.0.20:{}", 40000 + player), now))
                continue;
            hasEntry[player] = true;
            lastAdmitted = now;
        }
    }
    EXPECT_EQ(std::ranges::count(hasEntry, true), 20);
    EXPECT_LE(lastAdmitted, 3600);
    EXPECT_GT(lastAdmitted, 0) << "but not all at once";
}

// Neither the server's own machine nor a proxy on it is let off, and an IPv6 household is its /64.
TEST(EntryAdmission, EveryAddressIsHeldAndIPv6CountsByItsSlash64) {
    const auto drain = [](EntryAdmission& admission, std::string_view host) {
        int admitted = 0;
        for (int connection = 0; connection < 100; ++connection) {
            // Time stands still at 0, so nothing grows back and the count is the whole burst.
            admitted += admission.TryAdmit(connection, fmt::format("{}:{}", host, 1024 + connection), 0);
            admission.Forget(connection);
        }
        return admitted;
    };
    const int burst = static_cast<int>(EntryAdmission::PER_ADDRESS.burst);
    EntryAdmission admission;
    EXPECT_EQ(drain(admission, "127.0.0.1"), burst);
    EXPECT_EQ(drain(admission, "127.0.0.2"), burst) << "another loopback address is another household";
    EXPECT_EQ(drain(admission, "[::1]"), burst);
    EXPECT_EQ(drain(admission, "[2001:db8:0:1::1]"), burst);
    // Shares its first four groups, 2001:db8:0:1, with the address drained just before; the next
    // one differs in the fourth.
    EXPECT_EQ(drain(admission, "[2001:db8:0:1:ffff::2]"), 0) << "the same /64";
    EXPECT_EQ(drain(admission, "[2001:db8:0:2::1]"), burst);
}

TEST(EntryAdmission, ARestartGivesNoFreshAllowance) {
    EntryAdmission before;
    const double now = 1'800'000'000;
    // Uses up the twelve at once; the other eight tries are refused.
    for (int connection = 0; connection < 20; ++connection) before.TryAdmit(connection, "10.0.0.1:5000", now);
    // One admission a day earlier has long grown back, so this address should not be saved.
    before.TryAdmit(99, "10.0.0.2:5000", now - 86400);
    const std::vector<EntryAdmission::StoredAddress> saved = before.Saved(now + 10);
    ASSERT_EQ(saved.size(), 1u) << "an allowance that has grown back is not kept";

    EntryAdmission after;
    after.Restore(saved);
    EXPECT_FALSE(after.TryAdmit(0, "10.0.0.1:6000", now + 20));
    // One admission takes 360 s to grow back and 20 have passed. The tolerance is needed because
    // doubles of this size are only exact to about 2e-7.
    EXPECT_NEAR(after.SecondsUntilAdmitted(0, "10.0.0.1:6000", now + 20), 340, 1e-6);
    EXPECT_TRUE(after.TryAdmit(0, "10.0.0.1:6000", now + 360));
}

} // namespace
} // namespace pimlet
