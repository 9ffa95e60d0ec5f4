/*
 * Saves values to real files in a temporary folder and reads them back, through the key-value file
 * itself and through the preferences built on storage. Failures are compared by kind: damaged
 * content, a missing key and a path that cannot be used must stay distinguishable. Further tests
 * kill a process in mid-save and follow symbolic links, to show that the old content, the links
 * and the permissions come out as expected.
 */
#include "engine/storage/key_value_file.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>

#include "engine/storage/preferences.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

struct Owner {
    uint64_t keyHash = 0;
    std::string name;
    std::vector<bool> flags;

    void Store(StoredFields& fields) { fields("KeyHash", keyHash)("Name", name)("Flags", flags); }
    bool operator==(const Owner&) const = default;
};

// Gives nullopt if nothing was thrown, which equals no Kind, so a missing failure fails the
// comparison. Exceptions of other types pass through and fail the test.
std::optional<StorageError::Kind> FailureOf(const std::function<void()>& operation) {
    try {
        operation();
        return std::nullopt;
    } catch (const StorageError& error) {
        return error.kind;
    }
}

struct KeyValueFileTest : testing::Test {
    TempFolder folder;

    // Each call makes a new object, so a loaded value cannot come from the memory of the one that
    // saved it.
    KeyValueFile Open() const { return KeyValueFile(folder.Path() / "Save.json"); }
};

TEST_F(KeyValueFileTest, ValuesComeBackExactly) {
    // UINT64_MAX - 1 and INT64_MIN + 1 have no exact double, so a reader that passes whole numbers
    // through floating point would change them. The second owner covers an empty name and an empty
    // list.
    const std::vector<Owner> owners{{UINT64_MAX - 1, "アン \"A\"\n", {true, false}}, {}};
    Open().Save("OWNERS", SaveValue::From(owners));
    Open().Save("LOW", SaveValue::From(INT64_MIN + 1));
    Open().Save("VOLUME", SaveValue::From(0.2f));
    Open().Save("FAR", SaveValue::From(1e300));
    Open().Save("GONE", SaveValue::From(true));
    Open().Delete("GONE");

    EXPECT_THAT(Open().Keys(), testing::ElementsAre("FAR", "LOW", "OWNERS", "VOLUME"));
    EXPECT_EQ(Open().Load("OWNERS").To<std::vector<Owner>>(), owners);
    EXPECT_EQ(Open().Load("LOW").To<int64_t>(), INT64_MIN + 1);
    EXPECT_EQ(Open().Load("VOLUME").To<float>(), 0.2f);
    EXPECT_EQ(Open().Load("FAR").To<double>(), 1e300);
    // A number that does not fit the wanted type is an error and is not cut down: LOW is below the
    // range of int32_t, and 1e300 is above the largest float, about 3.4e38.
    EXPECT_EQ(FailureOf([&] { Open().Load("LOW").To<int32_t>(); }), StorageError::Kind::Damaged);
    EXPECT_EQ(FailureOf([&] { Open().Load("FAR").To<float>(); }), StorageError::Kind::Damaged);
    EXPECT_EQ(FailureOf([&] { Open().Load("OWNERS").To<std::string>(); }), StorageError::Kind::Damaged);
    EXPECT_EQ(FailureOf([&] { Open().Load("GONE"); }), StorageError::Kind::NotFound);
}

TEST_F(KeyValueFileTest, ADamagedFileDiffersFromOneThatCannotBeRead) {
    // Brackets nested 100000 deep are well formed, but would exhaust the stack of a parser that
    // recurses without a limit.
    const std::string deep = "{\"A\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& text : {std::string(), std::string("{\"A\": [1, 2"), std::string("[]"), deep}) {
        folder.Write("Save.json", text);
        EXPECT_EQ(FailureOf([&] { Open().Keys(); }), StorageError::Kind::Damaged);
        // Saving has to fail too and leave the text as it was, or one new key would replace
        // everything that might still be recovered.
        EXPECT_EQ(FailureOf([&] { Open().Save("A", {}); }), StorageError::Kind::Damaged);
        EXPECT_EQ(folder.Read("Save.json"), text);
    }
    // The file has to go first, since a folder cannot be created under a name in use. A folder can
    // be found but not read as a file, hence Access.
    std::filesystem::remove(Open().Path());
    std::filesystem::create_directory(Open().Path());
    EXPECT_EQ(FailureOf([&] { Open().Keys(); }), StorageError::Kind::Access);
}

// A limit on file size makes the kernel kill the writer at exactly that byte.
TEST_F(KeyValueFileTest, AProcessKilledInMidSaveLeavesTheOldFile) {
    Open().Save("TEXT", SaveValue::From("old"));
    // Each limit is below the 10000 characters of the new text, so the child dies before its first
    // byte, after one byte or about halfway.
    for (rlim_t bytes : {0, 1, 5000}) {
        const pid_t writer = fork();
        if (writer == 0) {
            const rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_FSIZE, &limit);
            // SIGKILL cannot be caught, so no destructor or exit handler of the child gets to tidy
            // up, much as in a sudden loss of the process.
            std::signal(SIGXFSZ, [](int) { raise(SIGKILL); });
            Open().Save("TEXT", SaveValue::From(std::string(10000, 'x')));
            // Reached only if the save was not cut short; WIFSIGNALED is then false and the test
            // stops. _exit keeps the child from running the parent's exit handlers.
            _exit(0);
        }
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(Open().Load("TEXT").To<std::string>(), "old");
    }
    // Whatever the killed writers left behind must not hinder the next save.
    Open().Save("TEXT", SaveValue::From("new"));
    EXPECT_EQ(Open().Load("TEXT").To<std::string>(), "new");
}

// A save kept in a synced folder, with a link to it in the save folder, goes on being synced.
TEST_F(KeyValueFileTest, ALinkIsWrittenThroughAndEveryFileAndFolderIsTheOwnersAlone) {
    namespace fs = std::filesystem;
    const fs::path synced = folder.Path() / "synced/pimlet";
    CreateFolders(synced);
    for (const fs::path& made : {synced, synced.parent_path()})
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
    folder.Write("synced/pimlet/Save.json", R"({"TEXT": "old"})");
    fs::create_symlink("synced/pimlet/Save.json", folder.Path() / "Hop.json");
    // Two links in a row, both relative to the folder that holds them: Save.json leads to
    // Hop.json, and that to the synced file.
    fs::create_symlink("Hop.json", Open().Path());
    const fs::path absent = folder.Path() / "synced/pimlet/Absent.json";
    // The target does not exist yet; saving through the link has to create it there and not
    // replace the link.
    fs::create_symlink(absent, folder.Path() / "Dangling.json");

    Open().Save("TEXT", SaveValue::From("new"));
    KeyValueFile(folder.Path() / "Dangling.json").Save("TEXT", SaveValue::From("first"));
    KeyValueFile(folder.Path() / "Plain.json").Save("TEXT", SaveValue::From("plain"));

    EXPECT_TRUE(fs::is_symlink(Open().Path()));
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "Hop.json"));
    EXPECT_EQ(KeyValueFile(synced / "Save.json").Load("TEXT").To<std::string>(), "new");
    EXPECT_EQ(KeyValueFile(absent).Load("TEXT").To<std::string>(), "first");
    for (const fs::path& file : {synced / "Save.json", absent, folder.Path() / "Plain.json"})
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
    EXPECT_FALSE(fs::exists(synced / "Save.json.copying"));

    EXPECT_EQ(FailureOf([&] { CreateFolders(synced / "Save.json/inside"); }), StorageError::Kind::Access);
}

TEST(Preferences, OutliveARestartAndRecoverFromADamagedFile) {
    TestEngine engine;
    engine.saves.Write("Preferences.json", "garbage");
    EXPECT_EQ(Preferences::Get("snap", 1), 1);
    // 0 differs from the default of 1 passed to Get, so after the restart the fallback cannot pass
    // for the stored value.
    Preferences::Set("snap", 0);
    engine.Restart();
    EXPECT_EQ(Preferences::Get("snap", 1), 0);
}

} // namespace
} // namespace pimlet
