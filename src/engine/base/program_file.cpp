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

// The last line of a program's standard error that says something.
std::string LastLine(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    const size_t start = text.find_last_of('\n');
    return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

// In a process group of its own, so that whatever it starts goes with it, and so that a Ctrl+C meant for the server
// reaches only the server. Its standard error goes to the pipe, to say why it failed.
int Spawn(const std::string& program, std::vector<std::string> words, int errors, pid_t& child) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    for (int stream : {STDIN_FILENO, STDOUT_FILENO}) {
        posix_spawn_file_actions_addopen(&quiet, stream, "/dev/null", O_RDWR, 0);
    }
    posix_spawn_file_actions_adddup2(&quiet, errors, STDERR_FILENO);
    posix_spawnattr_t group;
    posix_spawnattr_init(&group);
    posix_spawnattr_setflags(&group, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&group, 0);

    std::vector<char*> arguments;
    words.insert(words.begin(), program);
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const int failed = posix_spawn(&child, program.c_str(), &quiet, &group, arguments.data(), environ);
    posix_spawnattr_destroy(&group);
    posix_spawn_file_actions_destroy(&quiet);
    return failed;
}

} // namespace

const std::filesystem::path& ProgramFile::Path() {
    static const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe");
    return path;
}

ProgramCheck::ProgramCheck(const std::filesystem::path& program, std::chrono::milliseconds patience,
                           std::vector<std::string> arguments)
    : m_lastArgument(arguments.empty() ? "" : arguments.back()),
      m_patience(patience),
      m_deadline(std::chrono::steady_clock::now() + patience) {
    int errors[2];
    if (access(program.c_str(), X_OK) != 0) {
        m_problem = std::strerror(errno);
    } else if (pipe2(errors, O_CLOEXEC) != 0) {
        m_problem = std::strerror(errno);
    } else {
        // Only the reading end never waits. The program's end waits while the pipe is full, or its last words, the
        // reason that it gives, could be lost.
        fcntl(errors[0], F_SETFL, fcntl(errors[0], F_GETFL) | O_NONBLOCK);
        const int failed = Spawn(program.string(), std::move(arguments), errors[1], m_child);
        close(errors[1]);
        m_errors = errors[0];
        if (failed) {
            m_child = 0;
            m_problem = std::strerror(failed);
        }
    }
}

ProgramCheck::~ProgramCheck() {
    Kill();
    if (m_errors >= 0) close(m_errors);
}

// Only the end is kept: a program that writes without end cannot fill the server's memory.
void ProgramCheck::ReadErrors() {
    constexpr size_t KEPT = 4096;
    char buffer[KEPT];
    for (ssize_t size; m_errors >= 0 && (size = read(m_errors, buffer, sizeof buffer)) > 0;) {
        m_errorText.append(buffer, static_cast<size_t>(size));
        if (m_errorText.size() > 2 * KEPT) m_errorText.erase(0, m_errorText.size() - KEPT);
    }
}

// The patience is real time, the program's own; the game's clock may be a test's.
bool ProgramCheck::Poll() {
    while (m_child != 0) {
        int status = 0;
        ReadErrors();
        const pid_t ended = waitpid(m_child, &status, WNOHANG);
        if (ended != 0) {
            m_child = 0;
            ReadErrors();
            const std::string said = LastLine(m_errorText);
            if (ended < 0) {
                m_problem = std::strerror(errno);
            } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                m_problem = said.empty() || !WIFEXITED(status) ? DescribeEnd(status) : said;
            }
        } else if (std::chrono::steady_clock::now() >= m_deadline) {
            Kill();
            m_problem = fmt::format("it did not answer {} within {:g} s", m_lastArgument,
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
