/*
 * Checks how failed logins from one address lead to growing lockouts, and how those are forgiven,
 * saved and restored. The guard reads no clock: each call is given the time in seconds, so hours
 * pass at once.
 */
#include "chat/admin/login_guard.h"

#include <gmock/gmock.h>

namespace pimlet {
namespace {

// Guessing as fast as the guard lets one: each try the moment the last lockout ends.
TEST(LoginGuard, AFewTypingErrorsAreFreeAndThenEachLockoutDoubles) {
    LoginGuard guard;
    double now = 0;
    std::vector<double> lockouts;
    for (int attempt = 0; attempt < 14; ++attempt) {
        ASSERT_FALSE(guard.LockedFor("10.0.0.1", now)) << attempt;
        const double lockout = guard.NoteFailure("10.0.0.1", now);
        lockouts.push_back(lockout);
        if (lockout > 0) {
            EXPECT_NEAR(*guard.LockedFor("10.0.0.1", now + 1), lockout - 1, 1e-9);
            EXPECT_FALSE(guard.LockedFor("10.0.0.2", now + 1)) << "another address is not held back";
        }
        now += lockout + 1;
    }
    // The sixth failure locks for 30 s and each later one doubles that. The thirteenth would give
    // 3840 s and is held to 3600.
    EXPECT_THAT(lockouts, testing::ElementsAre(0, 0, 0, 0, 0, 30, 60, 120, 240, 480, 960, 1920, 3600, 3600));
    EXPECT_GT(now, 3 * 3600) << "14 guesses take hours";
}

TEST(LoginGuard, TheRightPasswordOrAQuietDayStartsAfresh) {
    LoginGuard guard;
    // Six failures are one more than is free, so both addresses start out locked for 30 s.
    for (int attempt = 0; attempt < 6; ++attempt) guard.NoteFailure("a", 0);
    for (int attempt = 0; attempt < 6; ++attempt) guard.NoteFailure("b", 0);
    guard.NoteSuccess("a");
    EXPECT_FALSE(guard.LockedFor("a", 1));
    EXPECT_EQ(guard.NoteFailure("a", 1), 0);
    EXPECT_EQ(guard.NoteFailure("b", 100), 60) << "an hour is not enough";
    // The quiet time runs from the last failure, at 100, and not from the first.
    EXPECT_EQ(guard.NoteFailure("b", 100 + LoginGuard::MEMORY), 0);
}

// What is saved is what a restarted server takes up: the lockout and the failures that the next lockout grows from.
TEST(LoginGuard, ALockoutOutlastsARestart) {
    LoginGuard before;
    for (int attempt = 0; attempt < 6; ++attempt) before.NoteFailure("locked", 1000);
    before.NoteFailure("mistyped", 1000);
    before.NoteFailure("forgiven", 0);
    const auto saved = before.Saved(1000 + 10);

    LoginGuard after;
    after.Restore(saved);
    // Locked at 1000 for 30 s, so 20 s remain at 1010.
    EXPECT_EQ(*after.LockedFor("locked", 1010), 20);
    EXPECT_EQ(after.NoteFailure("locked", 1030), 60) << "the next lockout doubles";
    // With the saved failure these four make five, the last free one.
    for (int attempt = 0; attempt < 4; ++attempt) EXPECT_EQ(after.NoteFailure("mistyped", 1030), 0);
    EXPECT_EQ(after.NoteFailure("mistyped", 1030), 30) << "its one failure was kept";

    LoginGuard forgetful;
    // Saved when the failure at time 0 is older than MEMORY, so five new ones are all free again.
    forgetful.Restore(before.Saved(LoginGuard::MEMORY + 1));
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(forgetful.NoteFailure("forgiven", LoginGuard::MEMORY + 1), 0);

    LoginGuard damaged;
    // A lockout with an absurdly late end is cut to the longest one, and a negative number locks
    // nobody out.
    damaged.Restore({{"a", 9, 0, 1e12}, {"", 9, 0, 1e12}, {"b", -1, 0, 1e12}});
    EXPECT_EQ(*damaged.LockedFor("a", 0), LoginGuard::LONGEST_LOCKOUT);
    EXPECT_FALSE(damaged.LockedFor("b", 0));
}

} // namespace
} // namespace pimlet
