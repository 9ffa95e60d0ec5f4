// A restart's check of the program file. The program is real, and so is its patience.

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <signal.h>

#include <fstream>
#include <thread>

#include "engine/base/clock.h"
#include "engine/base/program_file.h"
#include "support/temp_folder.h"

namespace pimlet {
namespace {

using namespace std::chrono_literals;
using testing::Optional;

class ProgramCheckTest : public testing::Test {
protected:
    std::filesystem::path Program(const std::string& name, const std::string& text,
                                  std::filesystem::perms perms = std::filesystem::perms::owner_all) const {
        m_folder.Write(name, text);
        std::filesystem::permissions(m_folder.Path() / name, perms);
        return m_folder.Path() / name;
    }

    // Starts a program that never answers, and gives its id and that of a program that it started.
    std::pair<pid_t, pid_t> Hang(std::optional<ProgramCheck>& check, std::chrono::milliseconds patience) const {
        const std::filesystem::path hangs = Program("hangs",
                                                    "#!/bin/sh\nsleep 60 &\necho $$ $! > \"$0.part\"\n"
                                                    "mv \"$0.part\" \"$0.pids\"\nwait\n");
        std::filesystem::remove(hangs.string() + ".pids");
        check.emplace(hangs, patience);
        pid_t shell = 0, sleeper = 0;
        for (auto deadline = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < deadline;) {
            if (std::ifstream(hangs.string() + ".pids") >> shell >> sleeper) break;
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_GT(sleeper, 0);
        return {shell, sleeper};
    }

    // Reaped, or at least no longer running: one that lost its parent waits for the system to reap it. A signal
    // reaches another process a moment after it is sent.
    static bool Ends(pid_t process) {
        for (auto deadline = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < deadline;) {
            std::ifstream stat(fmt::format("/proc/{}/stat", process));
            std::string id, name, state;
            if (!(stat >> id >> name >> state) || state == "Z") return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    const TempFolder m_folder;
};

// A test's frames could outrun any program, so on a manual clock the outcome is there at the first look.
TEST_F(ProgramCheckTest, OnAManualClockTellsAtOnceWhyAProgramDoesNotStart) {
    ManualTime time;
    Clock::UseManualTime(&time);
    const std::pair<std::filesystem::path, std::optional<std::string>> cases[] = {
        {Program("answers", "#!/bin/sh\n[ \"$1\" = --version ] && exit 0\nexit 5\n"), std::nullopt},
        {m_folder.Path() / "gone", "No such file or directory"},
        {Program("not-executable", "#!/bin/sh\n", std::filesystem::perms::owner_read), "Permission denied"},
        {Program("half-written",
                 "\x7f"
                 "ELF\x02\x01"),
         "Exec format error"},
        {Program("fails", "#!/bin/sh\nexit 3\n"), "it ended with exit code 3"},
        {Program("crashes", "#!/bin/sh\nkill -SEGV $$\n"), "it was ended by Segmentation fault"},
        {Program("says-why", "#!/bin/sh\necho loading >&2\necho 'pimlet: town.yaml:3: no such field' >&2\nexit 1\n"),
         "pimlet: town.yaml:3: no such field"},
    };
    for (const auto& [program, problem] : cases) {
        ProgramCheck check(program);
        EXPECT_TRUE(check.Poll()) << program;
        EXPECT_EQ(check.Problem(), problem) << program;
    }

    // The words are given as they are.
    const std::filesystem::path checks =
        Program("checks", "#!/bin/sh\n[ \"$*\" = \"--server --check-town\" ] && exit 0\necho \"$*\" >&2\nexit 1\n");
    ProgramCheck town(checks, ProgramCheck::PATIENCE, {"--server", "--check-town"});
    EXPECT_TRUE(town.Poll());
    EXPECT_EQ(town.Problem(), std::nullopt);
    ProgramCheck answers(checks);
    EXPECT_TRUE(answers.Poll());
    EXPECT_EQ(answers.Problem(), "--version");

    std::optional<ProgramCheck> check;
    const auto [shell, sleeper] = Hang(check, 200ms);
    EXPECT_TRUE(check->Poll());
    EXPECT_THAT(check->Problem(), Optional(std::string("it did not answer --version within 0.2 s")));
    EXPECT_EQ(kill(shell, 0), -1) << "reaped";
    EXPECT_TRUE(Ends(sleeper)) << "its own programs go with it";
    Clock::UseManualTime(nullptr);
}

// Otherwise the frames go on meanwhile, and a check that is dropped takes its program with it.
TEST_F(ProgramCheckTest, NeverWaitsForAProgramNorLeavesOneBehind) {
    std::optional<ProgramCheck> check;
    const auto [shell, sleeper] = Hang(check, 60s);
    EXPECT_FALSE(check->Poll());
    check.reset();
    EXPECT_EQ(kill(shell, 0), -1) << "reaped";
    EXPECT_TRUE(Ends(sleeper));
}

// Between two frames a program may say more than a pipe holds. It waits until it is read, and its reason, which
// comes last, is not lost.
TEST_F(ProgramCheckTest, KeepsTheLastWordOfAProgramThatSaysMuchBeforeIt) {
    const std::filesystem::path talks = Program("talks",
                                                "#!/bin/sh\nhead -c 300000 /dev/zero | tr '\\0' x >&2\n"
                                                "echo >&2\necho 'pimlet: the last word' >&2\nexit 1\n");
    ProgramCheck check(talks);
    while (!check.Poll()) std::this_thread::sleep_for(30ms);
    EXPECT_EQ(check.Problem(), "pimlet: the last word");
}

} // namespace
} // namespace pimlet
