#include "engine/base/program_file.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <fmt/core.h>

extern char** environ;

namespace pimlet {
namespace {

// The answer takes some 30 ms; the frames stand still while it is awaited, so a file that hangs must not hold the
// town for long.
constexpr auto PATIENCE = std::chrono::seconds(2);
constexpr auto POLL = std::chrono::milliseconds(2);

std::string DescribeEnd(int status) {
    if (WIFEXITED(status)) return "it ended with exit code " + std::to_string(WEXITSTATUS(status));
    return std::string("it was ended by ") + strsignal(WTERMSIG(status));
}

} // namespace

const std::filesystem::path& ProgramFile::Path() {
    static const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe");
    return path;
}

std::optional<std::string> ProgramFile::WhyItCannotStart() {
    const std::string program = Path().string();
    if (access(program.c_str(), X_OK) != 0) return std::strerror(errno);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&quiet, stream, "/dev/null", O_RDWR, 0);
    }
    std::string option = "--version";
    std::string name = program;
    char* arguments[] = {name.data(), option.data(), nullptr};
    pid_t child = 0;
    const int failed = posix_spawn(&child, program.c_str(), &quiet, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed != 0) return std::strerror(failed);

    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return fmt::format("it did not answer --version within {} s", PATIENCE.count());
        }
        std::this_thread::sleep_for(POLL);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
    return DescribeEnd(status);
}

} // namespace pimlet
