// The file that this process was started from, and whether a program file can be started again, as a restart needs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace pimlet {

class ProgramFile {
public:
    // Noted at the first call, which comes early enough that nothing can have replaced or removed the file, so that a
    // restart starts whatever stands at that path by then.
    static const std::filesystem::path& Path();
};

// Starts a program file with --version and follows it without waiting, so that the frames run on meanwhile: the file
// may be gone, half written by a build, unable to load its libraries, or hang. The answer takes some 30 ms of real
// time. A program that has not answered within its patience, or is still running when the check is dropped, is killed
// with all that it started, and nothing of it is left behind.
class ProgramCheck {
public:
    static constexpr std::chrono::milliseconds PATIENCE{2000};

    explicit ProgramCheck(const std::filesystem::path& program, std::chrono::milliseconds patience = PATIENCE);
    ~ProgramCheck();
    ProgramCheck(const ProgramCheck&) = delete;
    ProgramCheck& operator=(const ProgramCheck&) = delete;

    // True once the outcome is known; it stays so. On a manual clock, whose frames may pass faster than any program
    // answers, it waits for the outcome, as a save does.
    bool Poll();
    // Once Poll is true: empty when the program started and answered, otherwise why it does not, in a few words.
    const std::optional<std::string>& Problem() const { return m_problem; }

private:
    void Kill();

    pid_t m_child = 0;
    std::chrono::milliseconds m_patience;
    std::chrono::steady_clock::time_point m_deadline;
    std::optional<std::string> m_problem;
};

} // namespace pimlet
