// The shipped program itself, in real time: only it restarts in place.

#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/base/application.h"
#include "support/console_client.h"
#include "support/temp_folder.h"

namespace pimlet {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class ServerProcess {
public:
    explicit ServerProcess(const std::string& listen) {
        std::vector<std::string> words{Application::BuildDir() / "pimlet",
                                       "--server",
                                       "--tick-rate",
                                       "30",
                                       "--listen",
                                       listen,
                                       "--data-dir",
                                       m_folder.Path(),
                                       "--console-socket",
                                       Socket()};
        std::vector<char*> arguments;
        for (std::string& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&m_id, arguments[0], nullptr, nullptr, arguments.data(), environ), 0);
    }
    ~ServerProcess() {
        if (m_id > 0 && kill(m_id, SIGKILL) == 0) waitpid(m_id, nullptr, 0);
    }

    std::filesystem::path Socket() const { return m_folder.Path() / "console.sock"; }
    std::string Saved() const { return m_folder.Read("SaveFileV5.json"); }

    // Empty while the console is not open.
    std::string Ask(const std::string& commands) const {
        ConsoleClient console(Socket());
        console.Send(commands);
        console.EndInput();
        Eventually([&] { return console.IsClosed(); });
        return console.Received();
    }

    bool ComesUpAt(const std::string& rate) const {
        return Eventually([&] { return Ask("status").find("Tick rate     : " + rate) != std::string::npos; });
    }

    void Terminate() const { kill(m_id, SIGTERM); }

    int ExitCode() {
        int status = 0;
        if (!Eventually([&] { return waitpid(m_id, &status, WNOHANG) == m_id; })) return -1;
        m_id = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    TempFolder m_folder;
    pid_t m_id = 0;
};

TEST(ServerProcess, RestartsInPlaceWithTheNewTickRate) {
    ServerProcess server("udp://127.0.0.1:0");
    ASSERT_TRUE(server.ComesUpAt("30 Hz"));
    EXPECT_THAT(server.Ask("connectmsg Hi\nrestart 20\nrestart 20"),
                HasSubstr("Server restarting with tick rate 20 Hz..."));
    ASSERT_TRUE(server.ComesUpAt("20 Hz"));
    EXPECT_THAT(server.Saved(), HasSubstr("\"Hi\""));

    server.Terminate();
    EXPECT_EQ(server.ExitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(server.Socket()));
}

TEST(ServerProcess, FailsWhenItCannotListen) {
    // An address set aside for documentation, which no machine has.
    EXPECT_EQ(ServerProcess("udp://192.0.2.1:7770").ExitCode(), 1);
}

} // namespace
} // namespace pimlet
