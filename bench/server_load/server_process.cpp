/*
 * Runs a server as a child process and watches it through its log, its console socket and the
 * kernel's figures about it. The constructor forks the server with its output on a pipe, and a
 * thread collects the lines from there until the pipe closes. WaitForPort and LogLinesWith search
 * those lines under a mutex. Stop ends both the process and the thread, and the destructor calls
 * it if nobody has.
 */
#include "server_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <fstream>

#include "engine/base/application.h"
#include "measure.h"
#include "support/console_client.h"

namespace pimlet {
namespace {

constexpr double PATIENCE = 30;
constexpr double POLL_INTERVAL = 0.002;
constexpr rlim_t ROOM_ON_A_FULL_DISK = 16;

pid_t Start(std::vector<std::string> words, int output) {
    std::vector<char*> arguments;
    // The list is built before the fork, because the child of a program with several threads may
    // make only async-signal-safe calls until execv. The pointers lead into words, which must not
    // change any more.
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);

    const pid_t id = fork();
    if (id < 0) throw std::runtime_error("Cannot start the server");
    if (id > 0) return id;
    // The kernel sends this signal when the thread that forked ends, so that thread must live as
    // long as the server is needed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // An ignored signal stays ignored after execv. A write past the limit of SetWritesFail
    // therefore returns an error instead of ending the server.
    std::signal(SIGXFSZ, SIG_IGN);
    dup2(output, STDOUT_FILENO);
    execv(arguments[0], arguments.data());
    _exit(EXIT_FAILURE);
}

} // namespace

ServerProcess::ServerProcess(Program program, const std::filesystem::path& saves, const std::string& transport)
    : m_socket(saves / "console.sock") {
    std::vector<std::string> words{Application::BuildDir() / "pimlet"};
    if (program == Program::WithTickLog) words = {std::filesystem::read_symlink("/proc/self/exe"), "--serve"};
    // Port 0 lets the system choose a free port, so that several servers can run at once.
    // WaitForPort learns the number from the log.
    words.insert(words.end(), {"--server", "--listen", transport + "://127.0.0.1:0", "--data-dir", saves,
                               "--console-socket", m_socket});
    if (transport == "nerivo") words.insert(words.end(), {"--nerivo-receive-buffer", "4194304"});

    int ends[2];
    // Without O_CLOEXEC, a server started meanwhile on another thread would keep the write end
    // open, and ReadLog would not see the end of this one's output.
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("Cannot open a pipe");
    m_id = Start(words, ends[1]);
    // The parent's own copy would keep the pipe open too, and the join in Stop would never return.
    close(ends[1]);
    m_logReader = std::thread(&ServerProcess::ReadLog, this, ends[0]);
}

ServerProcess::~ServerProcess() {
    if (m_id > 0) Stop(SIGKILL);
}

void ServerProcess::ReadLog(int pipe) {
    FILE* stream = fdopen(pipe, "r");
    for (char line[4096]; std::fgets(line, sizeof line, stream);) {
        // Locked for one line at a time and not while fgets waits, so LogLinesWith can look at the
        // log of a quiet server.
        const std::scoped_lock lock(m_logMutex);
        m_log.emplace_back(line, std::strcspn(line, "\n"));
    }
    std::fclose(stream);
}

std::vector<std::string> ServerProcess::LogLinesWith(std::string_view text) {
    const std::scoped_lock lock(m_logMutex);
    std::vector<std::string> lines;
    std::ranges::copy_if(m_log, std::back_inserter(lines), [&](auto& line) { return line.find(text) != line.npos; });
    return lines;
}

uint16_t ServerProcess::WaitForPort() {
    for (const double deadline = WallTime() + PATIENCE; WallTime() < deadline; SleepUntil(WallTime() + POLL_INTERVAL)) {
        for (const std::string& line : LogLinesWith("Listening on")) {
            return static_cast<uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
        }
    }
    throw std::runtime_error("The server did not start");
}

// The answer is complete when the server closes the connection. After PATIENCE seconds, whatever
// has arrived by then is returned.
std::string ServerProcess::Ask(std::string_view command) const {
    ConsoleClient console(m_socket);
    console.Send(command);
    console.EndInput();
    const double deadline = WallTime() + PATIENCE;
    do {
        SleepUntil(WallTime() + POLL_INTERVAL);
    } while (!console.IsClosed() && WallTime() < deadline);
    return console.Received();
}

bool ServerProcess::Stop(int signal) {
    int status = 0;
    kill(m_id, signal);
    // The id becomes 0 so that the destructor does not signal a process that is already gone. Stop
    // must therefore not be called twice, since kill with 0 reaches the caller's own process
    // group.
    waitpid(std::exchange(m_id, 0), &status, 0);
    // The reader finishes once the pipe has closed, so after Stop the log is complete.
    m_logReader.join();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ServerProcess::SetWritesFail(bool fail) const {
    rlimit limit{};
    prlimit(m_id, RLIMIT_FSIZE, nullptr, &limit);
    // Only the soft limit moves. The hard one stays as it was, so the soft one can be raised to it
    // again.
    limit.rlim_cur = fail ? ROOM_ON_A_FULL_DISK : limit.rlim_max;
    prlimit(m_id, RLIMIT_FSIZE, &limit, nullptr);
}

// The kernel gives the peak in kilobytes: 204800 become 200. Ask before Stop, as there is no
// status to read afterwards and the result is 0.
double ServerProcess::PeakMemoryMb() const {
    std::ifstream status("/proc/" + std::to_string(m_id) + "/status");
    double kilobytes = 0;
    for (std::string word; status >> word;) {
        if (word == "VmHWM:") status >> kilobytes;
    }
    return kilobytes / 1024;
}

// Ask before Stop here too: an id of 0 would mean the clock of the calling process.
double ServerProcess::ProcessorSeconds() const {
    clockid_t clock{};
    return clock_getcpuclockid(m_id, &clock) == 0 ? ReadClock(clock) : 0;
}

} // namespace pimlet
