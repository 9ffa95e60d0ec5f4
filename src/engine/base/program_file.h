// The file that this process was started from, and whether a program file can be started again, as a restart needs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pimlet {

class ProgramFile {
public:
    // Noted at the first call, which comes early enough that nothing can have replaced or removed the file, so that a
    // restart starts whatever stands at that path by then.
    static const std::filesystem::path& Path();
};

// Starts a program file, with --version unless told otherwise, and follows it without waiting, so that the frames run
// on meanwhile: the file may be gone, half written by a build, unable to load its libraries or what it reads, or hang.
// The answer to --version takes some 30 ms of real time. A program that has not answered within its patience, or is
// still running when the check is dropped, is killed with all that it started, and nothing of it is left behind.
class ProgramCheck {
public:
    static constexpr std::chrono::milliseconds PATIENCE{2000};

    explicit ProgramCheck(const std::filesystem::path& program, std::chrono::milliseconds patience = PATIENCE,
                          std::vector<std::string> arguments = {"--version"});
    ~ProgramCheck();
    ProgramCheck(const ProgramCheck&) = delete;
    ProgramCheck& operator=(const ProgramCheck&) = delete;

    // True once the outcome is known; it stays so. On a manual clock, whose frames may pass faster than any program
    // answers, it waits for the outcome, as a save does.
    bool Poll();
    // Once Poll is true: empty when the program started and answered with exit code 0, otherwise why it does not, in a
    // few words: for a program that fails, the last line that it wrote to its standard error, if it wrote one.
    const std::optional<std::string>& Problem() const { return m_problem; }

private:
    void Kill();
    void ReadErrors();

    pid_t m_child = 0;
    // What the program writes to its standard error, of which only the last line is kept.
    int m_errors = -1;
    std::string m_errorText;
    std::string m_lastArgument;
    std::chrono::milliseconds m_patience;
    std::chrono::steady_clock::time_point m_deadline;
    std::optional<std::string> m_problem;
};

} // namespace pimlet
