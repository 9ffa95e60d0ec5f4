/*
 * Exercises loading and saving of the mail file on disk, with the test engine's clock deciding
 * when a save is due. Each test plants raw text, loads it through a `MailFile` and then compares
 * the bytes left on disk. Dirty marks and saves follow a load, because a load that fails switches
 * mail off and later saves must then leave the files as they were.
 */
#include "mail/server/mail_file.h"

#include <gmock/gmock.h>

#include "engine/storage/files.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using testing::Contains;
using testing::HasSubstr;

struct MailFileTest : testing::Test {
    std::filesystem::path Path() const { return Application::DataDir() / "Mail.json"; }

    TestEngine engine;
};

TEST_F(MailFileTest, SkipsRecordsOfNobodyAndSavesFiveSecondsAfterTheFirstChange) {
    // Just the last record survives: `null` is no record and Id 1 has no `To`. The surviving `To`
    // is the largest 64-bit value, which a detour through a double would round.
    const std::string planted =
        R"({"LETTERS": [null, {"Id": 1}, {"Id": 2, "To": 18446744073709551615, "Body": null}]})";
    WriteFileDurably(Path(), planted);
    MailFile file;
    StoredMail mail = file.LoadLetters();
    ASSERT_EQ(mail.letters.size(), 1u);

    mail.letters[0].Body = "こんにちは\n\"Bob\"";
    file.MarkMailDirty();
    engine.Advance(4.5);
    // This second mark must not restart the wait. The save comes 5.1 s after the first mark but
    // 0.6 s after this one.
    file.MarkMailDirty();
    file.SaveIfDue(mail);
    EXPECT_EQ(ReadFile(Path()), planted);
    engine.Advance(0.6);
    file.SaveIfDue(mail);

    const SavedLetter loaded = MailFile().LoadLetters().letters.at(0);
    EXPECT_EQ(loaded.Body, mail.letters[0].Body);
    EXPECT_EQ(loaded.To, UINT64_MAX);
}

TEST_F(MailFileTest, EitherListOfTheWrongTypeTurnsMailOffAndIsNeverWrittenOver) {
    const std::string good = R"({"LETTERS": [{"Id": 1, "To": 2}]})";
    WriteFileDurably(Path(), good);
    // After this load the `.bak` must hold the good text, and both rounds below check that it
    // still does.
    EXPECT_EQ(MailFile().LoadLetters().letters.size(), 1u);

    // Both in the same second, so the second copy takes the next name instead of the first copy's.
    std::string copy = Path().string() + ".unreadable-20260101-120100";
    // The second text has a valid letter, yet the bad `SENT` list rejects the whole file.
    for (const std::string planted : {R"({"LETTERS": "oops"})", R"({"LETTERS": [{"Id": 1, "To": 2}], "SENT": [7]})"}) {
        WriteFileDurably(Path(), planted);
        MailFile file;
        EXPECT_TRUE(file.LoadLetters().letters.empty());
        EXPECT_TRUE(file.IsMailOff());
        EXPECT_THAT(engine.TakeErrors(), Contains(HasSubstr("MAIL IS OFF")));
        // `std::exchange` hands back the current name and leaves the `-2` name for the next round.
        EXPECT_EQ(ReadFile(std::exchange(copy, copy + "-2")), planted);
        EXPECT_EQ(ReadFile(Path().string() + ".bak"), good);

        file.MarkMailDirty();
        file.SaveNow({});
        EXPECT_THAT(engine.TakeErrors(), Contains(HasSubstr("retrying in 30 s")));
        EXPECT_EQ(ReadFile(Path()), planted);
    }
}

TEST_F(MailFileTest, AnUnreadableFileBesideAnUnreadableBackupTurnsMailOffAndIsKept) {
    const std::string broken = "{ not json";
    WriteFileDurably(Path(), broken);
    WriteFileDurably(Path().string() + ".bak", broken);
    MailFile file;
    EXPECT_TRUE(file.LoadLetters().letters.empty());
    EXPECT_TRUE(file.IsMailOff());
    EXPECT_THAT(engine.TakeErrors(), Contains(HasSubstr("MAIL IS OFF")));
    file.MarkMailDirty();
    // A real letter is offered here, so a save that got through would show in the files compared
    // below.
    file.SaveNow({{SavedLetter{.Id = 1, .To = 2}}, {}});
    engine.TakeErrors();

    for (const std::string suffix : {"", ".bak", ".unreadable-20260101-120100"})
        EXPECT_EQ(ReadFile(Path().string() + suffix), broken) << suffix;
}

} // namespace
} // namespace pimlet
