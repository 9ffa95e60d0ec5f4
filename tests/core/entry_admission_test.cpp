#include "core/leaderboard/entry_admission.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace pimlet {
namespace {

TEST(EntryAdmission, OneConnectionOpensOneEntryThenOneInAWhile) {
    EntryAdmission admission;
    EXPECT_TRUE(admission.TryAdmit(1, "10.0.0.1:5000", 0));
    EXPECT_FALSE(admission.TryAdmit(1, "10.0.0.1:5000", 599));
    EXPECT_TRUE(admission.TryAdmit(1, "10.0.0.1:5000", 600));
    EXPECT_FALSE(admission.TryAdmit(1, "10.0.0.1:5000", 601));
}

TEST(EntryAdmission, OneMachineCannotFillTheBoardByConnectingAgain) {
    EntryAdmission admission;
    int admitted = 0;
    double now = 0;
    // A day of a new connection, from a new port, every second.
    for (int connection = 0; connection < 86400; ++connection, now += 1) {
        admitted += admission.TryAdmit(connection, fmt::format("10.0.0.1:{}", 1024 + connection % 60000), now);
        admission.Forget(connection);
    }
    EXPECT_EQ(admitted, 4 + 47);

    EXPECT_TRUE(admission.TryAdmit(0, "10.0.0.2:5000", now)) << "another machine is not held back";
}

TEST(EntryAdmission, TheServersOwnMachineIsHeldOnlyConnectionByConnection) {
    EntryAdmission admission;
    for (const std::string_view address : {"127.0.0.1", "[::1]"}) {
        for (int connection = 0; connection < 100; ++connection) {
            EXPECT_TRUE(admission.TryAdmit(connection, fmt::format("{}:{}", address, 1024 + connection), 0))
                << address << " #" << connection;
        }
        EXPECT_FALSE(admission.TryAdmit(0, fmt::format("{}:1024", address), 1)) << "the same connection again";
        for (int connection = 0; connection < 100; ++connection) admission.Forget(connection);
    }
}

TEST(EntryAdmission, TheHostIsTheAddressWithoutItsPort) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"10.0.0.1:5000", "10.0.0.1"}, {"[::1]:5000", "::1"}, {"::1", "::1"}, {"host", "host"}, {"", ""}};
    for (const auto& [address, host] : cases) EXPECT_EQ(EntryAdmission::HostOf(address), host) << address;
}

} // namespace
} // namespace pimlet
