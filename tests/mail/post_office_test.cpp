/*
 * Drives the rules for accepting, keeping and expiring letters, all in memory and with the time
 * passed in by the test. A sent letter yields one entry for the recipient and one copy for the
 * sender under the same id, and both lists are then read back by id. The limits interact, so the
 * loops vary recipients, senders or hours to reach one limit without tripping another first.
 */
#include "mail/server/post_office.h"

#include <gmock/gmock.h>

#include "support/test_engine.h"

namespace pimlet {
namespace {

using testing::ElementsAre;

constexpr uint64_t ANN = 1, BOB = 2, STRANGERS = 100;

struct PostOfficeTest : testing::Test {
    // The default -1 stands for no leaderboard id: senders who share it are not counted as one
    // player.
    MailResult Send(uint64_t from, uint64_t to, int16_t leaderboardId = -1) {
        return office.Accept({from, leaderboardId, "Sender"}, {to, "Recipient"}, "Hello", now);
    }

    static std::vector<int> Ids(const auto& list) {
        std::vector<int> ids;
        for (const auto& each : list) ids.push_back(each.Id);
        return ids;
    }

    TestEngine engine;
    PostOffice office;
    DateTime now = DateTime::From({2026, 3, 1, 12, 0});
};

TEST_F(PostOfficeTest, ThreeUnreadLettersAreTheLimitEvenWithANewKey) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Send(ANN, BOB, 7), MailResult::Sent);
    EXPECT_EQ(Send(ANN, BOB), MailResult::TooManyUnread);
    // A sender is matched by key or by leaderboard id. The line above is caught by Ann's key, this
    // one by id 7, and the next has neither in common with her letters.
    EXPECT_EQ(Send(STRANGERS, BOB, 7), MailResult::TooManyUnread);
    EXPECT_EQ(Send(STRANGERS, BOB, 8), MailResult::Sent);

    EXPECT_EQ(office.MarkRead(BOB, 1, now), ANN);
    // Only the first reading names the sender; a repeat gives nothing.
    EXPECT_EQ(office.MarkRead(BOB, 1, now), std::nullopt);
    EXPECT_EQ(Send(ANN, BOB, 7), MailResult::Sent);
}

TEST_F(PostOfficeTest, TheDailyLimitFollowsThePlayerForTwentyFourHours) {
    // Each letter goes to someone else, so the limit of three unread letters stays out of the way.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Send(ANN, STRANGERS + i, 7), MailResult::Sent);
    now = now + (SECONDS_PER_DAY - 1);
    // Clearing out old letters must not clear the day's count as well.
    office.RemoveOldLetters(now);
    EXPECT_EQ(Send(STRANGERS, BOB, 7), MailResult::DailyLimit);
    EXPECT_EQ(Send(7, BOB), MailResult::Sent) << "a key is not a leaderboard id";
    now = now + 1;
    EXPECT_EQ(Send(ANN, BOB, 7), MailResult::Sent);
}

TEST_F(PostOfficeTest, AFullMailboxGivesUpItsOldestReadLetter) {
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Send(STRANGERS + i, BOB), MailResult::Sent);
    EXPECT_EQ(Send(ANN, BOB), MailResult::MailboxFull);
    // Letter 20 is read before letter 10, yet 10 makes room: the age of the letter decides, not
    // the order of reading.
    office.MarkRead(BOB, 20, now);
    office.MarkRead(BOB, 10, now);
    EXPECT_EQ(Send(ANN, BOB), MailResult::Sent);
    EXPECT_THAT(Ids(office.LettersTo(BOB)),
                testing::AllOf(testing::SizeIs(50), testing::Contains(20), testing::Not(testing::Contains(10))));
}

TEST_F(PostOfficeTest, EachSenderKeepsTheFiftyNewestCopies) {
    Send(BOB, ANN);
    // An hour between letters keeps Ann under 30 a day. Bob's letter took id 1, so hers are 2 to
    // 52; the copies come newest first and 2 has dropped out.
    for (int i = 0; i < 51; ++i, now = now + SECONDS_PER_HOUR) ASSERT_EQ(Send(ANN, STRANGERS + i), MailResult::Sent);
    const auto copies = Ids(office.CopiesFrom(ANN));
    EXPECT_EQ(std::tuple(copies.size(), copies.front(), copies.back()), std::tuple(50u, 52, 3));
    EXPECT_THAT(Ids(office.CopiesFrom(BOB)), ElementsAre(1));
}

TEST_F(PostOfficeTest, MailExpiresByItsOwnDateAndIdsGoOnFromTheHighest) {
    // At noon on 1 March each dated entry is exactly at its limit: letter 5, unread, 60 days after
    // sending; letter 1, 30 days after reading; copy 9, 30 days after sending. One minute more
    // removes them. Letter 2 stays because its reading date can't be parsed.
    office.Open(
        {.letters = {{.Id = 5, .To = BOB, .SentAt = "2025-12-31 12:00"},
                     {.Id = 1, .To = BOB, .SentAt = "2025-01-01 00:00", .ReadAt = "2026-01-30 12:00", .Read = true},
                     {.Id = 2, .To = BOB, .SentAt = "2025-01-01 00:00", .ReadAt = "long ago", .Read = true}},
         .sent = {{.Id = 9, .From = ANN, .SentAt = "2026-01-30 12:00"}}});
    office.RemoveOldLetters(now);
    EXPECT_THAT(Ids(office.LettersTo(BOB)), ElementsAre(1, 2, 5));
    EXPECT_THAT(Ids(office.CopiesFrom(ANN)), ElementsAre(9));

    office.RemoveOldLetters(now + SECONDS_PER_MINUTE);
    Send(ANN, BOB);
    EXPECT_THAT(Ids(office.LettersTo(BOB)), ElementsAre(2, 10));
    // Copy 9 counts towards the highest id although it has just expired, so the new letter gets
    // 10.
    EXPECT_THAT(Ids(office.CopiesFrom(ANN)), ElementsAre(10));
}

TEST_F(PostOfficeTest, AfterTheLastIdLettersTakeTheLowestFreeOne) {
    // Adding one to this value would overflow. After `LAST` the search starts from the bottom: 1
    // belongs to a letter and 2 to a copy, so 3 and 4 follow.
    constexpr int32_t LAST = std::numeric_limits<int32_t>::max();
    office.Open({.letters = {{.Id = LAST - 1, .To = BOB, .SentAt = "2026-03-01 11:00"},
                             {.Id = 1, .To = BOB, .SentAt = "2026-03-01 11:00"}},
                 .sent = {{.Id = 2, .From = ANN, .SentAt = "2026-03-01 11:00"}}});
    for (uint64_t sender = STRANGERS; sender < STRANGERS + 3; ++sender) ASSERT_EQ(Send(sender, BOB), MailResult::Sent);
    EXPECT_THAT(Ids(office.LettersTo(BOB)), ElementsAre(1, LAST - 1, LAST, 3, 4));
    EXPECT_THAT(Ids(office.CopiesFrom(STRANGERS)), ElementsAre(LAST));
}

// What a player's game shows must be sent again whenever the rules take letters away.
TEST_F(PostOfficeTest, TheRulesNameWhoseMailTheyTookAway) {
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Send(STRANGERS + i, BOB), MailResult::Sent);
    EXPECT_TRUE(office.TakeTrimmed().empty());
    office.MarkRead(BOB, 10, now);
    office.DeleteLetter(BOB, 11);
    EXPECT_TRUE(office.TakeTrimmed().empty()) << "Bob knows what he deleted himself";
    Send(ANN, BOB);
    // Deleting letter 11 left 49, so the first of these two letters fits and the second pushes out
    // letter 10, which was read.
    Send(ANN, BOB);
    EXPECT_THAT(office.TakeTrimmed(), ElementsAre(BOB));

    // With the two letters to Bob this makes exactly 50 copies; the next letter costs Ann her
    // oldest. The empty result also shows that taking the list clears it.
    for (int i = 0; i < 48; ++i, now = now + SECONDS_PER_HOUR) ASSERT_EQ(Send(ANN, STRANGERS + i), MailResult::Sent);
    EXPECT_TRUE(office.TakeTrimmed().empty());
    Send(ANN, STRANGERS + 60);
    EXPECT_THAT(office.TakeTrimmed(), ElementsAre(ANN));

    office.RemoveOldLetters(now + 400 * SECONDS_PER_DAY);
    EXPECT_THAT(office.TakeTrimmed(), testing::IsSupersetOf({ANN, BOB, STRANGERS}));
}

} // namespace
} // namespace pimlet
