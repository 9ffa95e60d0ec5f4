#include "engine/base/program_file.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <thread>
#include <utility>

#include <fmt/core.h>

#include "engine/base/clock.h"

extern char** environ;

namespace pimlet {
namespace {

constexpr auto MANUAL_CLOCK_POLL = std::chrono::milliseconds(1);

std::string DescribeEnd(int status) {
    if (WIFEXITED(status)) return "it ended with exit code " + std::to_string(WEXITSTATUS(status));
    return std::string("it was ended by ") + strsignal(WTERMSIG(status));
}

// In a process group of its own, so that whatever it starts goes with it, and so that a Ctrl+C meant for the server
// reaches only the server.
int Spawn(const std::string& program, pid_t& child) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&quiet, stream, "/dev/null", O_RDWR, 0);
    }
    posix_spawnattr_t group;
    posix_spawnattr_init(&group);
    posix_spawnattr_setflags(&group, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&group, 0);

    std::string option = "--version";
    std::string name = program;
    char* arguments[] = {name.data(), option.data(), nullptr};
    const int failed = posix_spawn(&child, program.c_str(), &quiet, &group, arguments, environ);
    posix_spawnattr_destroy(&group);
    posix_spawn_file_actions_destroy(&quiet);
    return failed;
}

} // namespace

const std::filesystem::path& ProgramFile::Path() {
    static const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe");
    return path;
}

ProgramCheck::ProgramCheck(const std::filesystem::path& program, std::chrono::milliseconds patience)
    : m_patience(patience), m_deadline(std::chrono::steady_clock::now() + patience) {
    if (access(program.c_str(), X_OK) != 0) {
        m_problem = std::strerror(errno);
    } else if (const int failed = Spawn(program.string(), m_child)) {
        m_child = 0;
        m_problem = std::strerror(failed);
    }
}

ProgramCheck::~ProgramCheck() {
    Kill();
}

// The patience is real time, the program's own; the game's clock may be a test's.
bool ProgramCheck::Poll() {
    while (m_child != 0) {
        int status = 0;
        const pid_t ended = waitpid(m_child, &status, WNOHANG);
        if (ended != 0) {
            m_child = 0;
            if (ended < 0) {
                m_problem = std::strerror(errno);
            } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                m_problem = DescribeEnd(status);
            }
        } else if (std::chrono::steady_clock::now() >= m_deadline) {
            Kill();
            m_problem = fmt::format("it did not answer --version within {:g} s",
                                    std::chrono::duration<double>(m_patience).count());
        } else if (!Clock::IsManual()) {
            return false;
        } else {
            std::this_thread::sleep_for(MANUAL_CLOCK_POLL);
        }
    }
    return true;
}

// The one wait there is besides: a process that has been sent SIGKILL ends at once.
void ProgramCheck::Kill() {
    if (m_child == 0) return;
    kill(-m_child, SIGKILL);
    waitpid(std::exchange(m_child, 0), nullptr, 0);
}

} // namespace pimlet
