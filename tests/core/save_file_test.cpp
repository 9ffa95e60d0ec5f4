/*
 * Runs SaveUtils against files in the test engine's save folder and checks what a player keeps
 * when the save, its backup, its lock or the folder itself goes bad. Most tests store a value,
 * then damage the folder either during the run or in the callback given to Restart, whose effects
 * the next run finds at its first access. They then read the key back and compare the files left
 * behind and the messages logged. State that outlives a call, such as a failed read or a lock held
 * elsewhere, lasts until a restart, so the order of saves, accesses and restarts matters
 * throughout.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "core/camera_settings.h"
#include "core/install.h"
#include "core/saves/save_lock.h"
#include "core/saves/save_utils.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr auto MAIN_FILE = "SaveFileV5.json";

struct SaveFileTest : testing::Test {
    // gtest builds a new fixture, and with it a new engine, for every test.
    TestEngine engine{{InstallCore}};

    // The backup is made by the first access of a run.
    void SaveAndBackUp(int points) {
        // The value has to be saved before the restart, so that the first access of the new run,
        // the KeyExists below, finds a good file to back up.
        SaveUtils::Save("POINTS", points);
        engine.Restart();
        ASSERT_TRUE(SaveUtils::KeyExists("POINTS"));
    }
};

TEST_F(SaveFileTest, GarbageIsSetAsideAndTheBackupRestored) {
    SaveAndBackUp(410);
    // The backup of the previous run still holds 410 when the new run meets the garbage.
    engine.Restart([&] { engine.saves.Write(MAIN_FILE, "garbage"); });

    EXPECT_EQ(SaveUtils::LoadOr("POINTS", 0), 410);
    // The bad file is kept under a new name and not deleted. That name ends in a time stamp, so
    // the check relies on the engine's clock giving the same time on every run.
    EXPECT_EQ(engine.saves.Read("SaveFileV5.json.corrupt-20260101-120100"), "garbage");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("is unreadable, setting it aside")));
    EXPECT_THAT(engine.TakeLog(LogLevel::Warning), Contains(HasSubstr("restored from the backup")));
}

TEST_F(SaveFileTest, DamageDuringARunDoesNotMakeARestoredKeyLookAbsent) {
    SaveAndBackUp(410);
    // There is no restart here: the file is cut off in the middle of a key after this run has
    // already read it and backed it up.
    engine.saves.Write(MAIN_FILE, "{\"POI");
    EXPECT_EQ(SaveUtils::LoadOr("POINTS", 0), 410);
    EXPECT_EQ(engine.TakeErrors().size(), 1u);
}

TEST_F(SaveFileTest, AnUnreadableBackupMeansAFreshStart) {
    // No main file has been saved, so this unreadable backup is all there is to restore from.
    engine.saves.Write("SaveFileV5.json.bak", "");
    EXPECT_FALSE(SaveUtils::KeyExists("POINTS"));
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("starting fresh")));
    // A fresh start leaves saving switched on, in contrast to a failed read, after which Save
    // returns false.
    EXPECT_TRUE(SaveUtils::File().Save("POINTS", 1));
}

TEST_F(SaveFileTest, AfterAFailedReadNothingIsWrittenUntilARestart) {
    SaveAndBackUp(410);
    {
        // The lock belongs to this separate opening of the file, so it holds off the reads of
        // SaveUtils although both are in one process. It ends with the block.
        const OpenFile otherProgram(SaveUtils::SaveFilePath(), O_RDONLY);
        otherProgram.LockExclusive();
        EXPECT_FALSE(SaveUtils::KeyExists("POINTS"));
    }
    EXPECT_THAT(engine.TakeErrors(), Contains(HasSubstr("nothing will be written")));
    // The lock is gone by now, so the refusal comes from the remembered failure. Writing at this
    // point would replace contents that were never read.
    EXPECT_FALSE(SaveUtils::File().Save("POINTS", 0));
    SaveUtils::DeleteKey("POINTS");

    engine.Restart();
    EXPECT_FALSE(SaveUtils::ReadFailed());
    // Still 410, so neither the save of 0 nor the deletion reached the file.
    EXPECT_EQ(SaveUtils::Load<int>("POINTS"), 410);
}

// Counts the times that the file is opened, which is once for every attempt to read it. Closes are watched too, or
// the system would merge the opens that follow each other into one.
class OpenCounter {
public:
    // m_fd is declared before m_watch and so is initialised first, which the second initialiser
    // needs. Without IN_NONBLOCK the last read in Take would wait for an event instead of ending
    // the loop.
    explicit OpenCounter(const std::string& path)
        : m_fd(inotify_init1(IN_NONBLOCK)), m_watch(inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_CLOSE)) {}
    // Closing the inotify descriptor removes its watch as well.
    ~OpenCounter() { close(m_fd); }
    // A copy would close the same descriptor a second time.
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    // Drains the queue, so a call counts the opens since the previous call and not since the
    // start.
    int Take() const {
        int opens = 0;
        // The events are read in place through a cast pointer, so the buffer needs their
        // alignment.
        alignas(inotify_event) char events[4096];
        for (ssize_t size; (size = read(m_fd, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                // An open adds 1 and a close adds 0. The mask is tested by bit, as it may carry
                // other flags.
                opens += event->wd == m_watch && (event->mask & IN_OPEN) != 0;
                // Records vary in length: a fixed header is followed by len bytes of name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int m_fd;
    int m_watch;
};

TEST_F(SaveFileTest, OnceAReadHasFailedLaterReadsFailAtOnce) {
    SaveAndBackUp(410);
    const OpenFile otherProgram(SaveUtils::SaveFilePath(), O_RDONLY);
    otherProgram.LockExclusive();
    // Made after otherProgram has opened the file, or that open would be counted too.
    const OpenCounter opens(SaveUtils::SaveFilePath());
    EXPECT_FALSE(SaveUtils::KeyExists("POINTS"));
    EXPECT_EQ(opens.Take(), SaveFile::FILE_IN_USE_ATTEMPTS);

    EXPECT_FALSE(SaveUtils::KeyExists("NAME"));
    EXPECT_EQ(SaveUtils::Load<int>("POINTS"), 0);
    // Two more accesses make one open each, so the retries of the first failure are not repeated.
    EXPECT_EQ(opens.Take(), 2);
    engine.TakeErrors();
}

TEST_F(SaveFileTest, AValueThatCannotBeReadTakesTheCallersDefault) {
    for (const char* stored : {"1e300", "\"loud\"", "[1]", "null"}) {
        // Doubled braces are literal ones to fmt, so "null" gives {"MASTER_VOLUME": null, "NAME":
        // null}. The number 1e300 is valid JSON but fits neither a float nor an int16_t.
        engine.saves.Write(MAIN_FILE, fmt::format(R"({{"MASTER_VOLUME": {}, "NAME": {}}})", stored, stored));
        SCOPED_TRACE(stored);
        EXPECT_FLOAT_EQ(SaveUtils::LoadOr("MASTER_VOLUME", 80.0f), 80.0f);
        EXPECT_EQ(SaveUtils::LoadOr<int16_t>("NAME", -1), -1);
        EXPECT_THAT(engine.TakeErrors(), Contains(HasSubstr("Failed to load 'MASTER_VOLUME'")));
    }
    // Null is no value of any kind; only something that may be absent reads it as absent.
    engine.saves.Write(MAIN_FILE, R"({"NAME": null, "ON": null, "LIST": null, "MAYBE": null})");
    EXPECT_EQ(SaveUtils::LoadOr<std::string>("NAME", "Ann"), "Ann");
    EXPECT_TRUE(SaveUtils::LoadOr("ON", true));
    EXPECT_THAT(SaveUtils::LoadOr("LIST", std::vector<int>{7}), ElementsAre(7));
    // The caller's 7 is not used: for an optional, null is a value that was read successfully.
    EXPECT_EQ(SaveUtils::LoadOr("MAYBE", std::optional<int>(7)), std::nullopt);
    // One error each for NAME, ON and LIST, and none for MAYBE.
    EXPECT_EQ(engine.TakeErrors().size(), 3u);
}

TEST_F(SaveFileTest, ASecondCopyReadsButWritesNothing) {
    SaveUtils::Save("POINTS", 410);
    std::optional<OpenFile> firstCopy;
    // The lock is taken inside the callback so that the new run finds it held, and the optional
    // keeps it held until the test ends.
    engine.Restart([&] { firstCopy.emplace(engine.saves.Path() / "SaveFileV5.json.lock", O_RDWR).LockExclusive(); });

    EXPECT_EQ(SaveLock::Current(), SaveLock::State::Secondary);
    EXPECT_FALSE(SaveUtils::File().Save("POINTS", 0));
    EXPECT_EQ(SaveUtils::Load<int>("POINTS"), 410);
    // The first access of a run would make the backup, but a secondary copy does not write even
    // that.
    EXPECT_FALSE(std::filesystem::exists(SaveUtils::File().BackupFilePath()));
    EXPECT_THAT(engine.TakeLog(LogLevel::Warning), ElementsAre(HasSubstr("saving disabled for this session")));
}

TEST_F(SaveFileTest, ALinkToTheSaveStaysALinkThroughARestore) {
    namespace fs = std::filesystem;
    fs::create_directory(engine.saves.Path() / "synced");
    // The link is made while its target does not exist yet, so the first save has to write through
    // it.
    fs::create_symlink("synced/Save.json", engine.saves.Path() / MAIN_FILE);
    SaveAndBackUp(410);
    engine.Restart([&] { engine.saves.Write("synced/Save.json", "garbage"); });

    EXPECT_EQ(SaveUtils::LoadOr("POINTS", 0), 410);
    // Renaming a restored file onto this path would have replaced the link and left the garbage in
    // the synced folder.
    EXPECT_TRUE(fs::is_symlink(engine.saves.Path() / MAIN_FILE));
    EXPECT_THAT(engine.saves.Read("synced/Save.json"), HasSubstr("410"));
    EXPECT_EQ(engine.saves.Read("SaveFileV5.json.corrupt-20260101-120100"), "garbage");
    for (const char* file : {"SaveFileV5.json.bak", "SaveFileV5.json.lock", "SaveFileV5.json.corrupt-20260101-120100"})
        EXPECT_EQ(fs::status(engine.saves.Path() / file).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << file;
    engine.TakeErrors();
}

// An older build wrote its files readable by everyone, and a file that never changes again would stay so.
TEST_F(SaveFileTest, SavesThatOthersCouldReadAreMadePrivateAtTheStartAndSaidOnce) {
    namespace fs = std::filesystem;
    constexpr fs::perms PRIVATE = fs::perms::owner_read | fs::perms::owner_write;
    const std::vector<std::string> files = {"Mail.json", "Preferences.json", "SaveFileV5.json.bak"};
    engine.Restart([&] {
        for (const std::string& file : files) {
            engine.saves.Write(file, "{}");
            fs::permissions(engine.saves.Path() / file, PRIVATE | fs::perms::group_read | fs::perms::others_read);
        }
        // Readable by others like the saves, but it must keep its permissions.
        engine.saves.Write("notes.txt", "mine");
        fs::permissions(engine.saves.Path() / "notes.txt", PRIVATE | fs::perms::others_read);
    });
    SaveUtils::KeyExists("POINTS");

    for (const std::string& file : files)
        EXPECT_EQ(fs::status(engine.saves.Path() / file).permissions(), PRIVATE) << file;
    EXPECT_NE(fs::status(engine.saves.Path() / "notes.txt").permissions(), PRIVATE) << "not a save";
    EXPECT_THAT(engine.TakeLog(LogLevel::Info),
                Contains("[Save] 3 save file(s) made readable by this user alone: Mail.json, Preferences.json, "
                         "SaveFileV5.json.bak"));
    // The second run finds the files private already and has nothing to report.
    engine.Restart();
    SaveUtils::KeyExists("POINTS");
    EXPECT_THAT(engine.TakeLog(LogLevel::Info), Not(Contains(HasSubstr("made readable by this user alone"))));
}

TEST_F(SaveFileTest, AFolderThatCannotBeWrittenIsReadAndSaysOnceThatNothingIsKept) {
    SaveAndBackUp(410);
    // The lock file of an earlier run still opens in a folder that has since been made read-only.
    for (const std::string writable : {"", "SaveFileV5.json.lock"}) {
        std::optional<ReadOnlyMount> readOnly;
        engine.Restart([&] { readOnly.emplace(engine.saves.Path(), writable); });
        // Not every system lets a test make such a mount.
        if (!readOnly->Problem().empty()) GTEST_SKIP() << readOnly->Problem();

        EXPECT_EQ(SaveUtils::Load<int>("POINTS"), 410) << writable;
        EXPECT_TRUE(SaveLock::FolderIsReadOnly()) << writable;
        EXPECT_FALSE(SaveUtils::File().Save("POINTS", 0)) << writable;
        SaveUtils::DeleteKey("POINTS");
        EXPECT_THAT(engine.TakeErrors(), ElementsAre()) << writable;
        EXPECT_THAT(engine.TakeLog(LogLevel::Warning),
                    ElementsAre(HasSubstr("cannot be written (Read-only file system): nothing will be kept")));
        // The mount is lifted within the restart so that the next run starts in a writable folder;
        // 410 then shows that nothing got through.
        engine.Restart([&] { readOnly.reset(); });
        EXPECT_FALSE(SaveLock::FolderIsReadOnly());
        EXPECT_EQ(SaveUtils::Load<int>("POINTS"), 410);
    }
}

TEST_F(SaveFileTest, CameraSettingsStayInRangeAndSaveOnlyAChange) {
    SaveUtils::Save("CAMERA_SENSITIVITY", 5.0f);
    CameraSettings::SetSensitivity(3);
    CameraSettings::SaveIfChanged();
    // Only the sensitivity was set, so no key may appear for the other setting.
    EXPECT_FALSE(SaveUtils::KeyExists("CAMERA_INVERT_Y"));

    CameraSettings::SetSensitivity(0.1f);
    CameraSettings::SaveIfChanged();
    engine.Restart();
    // 0.1 lies below the range and comes back as its lower end, 0.2.
    EXPECT_FLOAT_EQ(CameraSettings::Sensitivity(), 0.2f);
}

} // namespace
} // namespace pimlet
