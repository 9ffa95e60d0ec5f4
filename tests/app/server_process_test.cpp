// The shipped program itself, in real time: only it restarts in place.

#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <fmt/core.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "engine/base/application.h"
#include "engine/base/text.h"
#include "support/console_client.h"
#include "support/temp_folder.h"

namespace pimlet {
namespace {

using namespace std::chrono_literals;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

// Writes its process id, and never answers. It takes the place of a program that may be running.
void WriteHangingProgram(const std::filesystem::path& program, const std::filesystem::path& pid) {
    std::filesystem::remove(program);
    std::ofstream(program) << fmt::format("#!/bin/sh\necho $$ > {}.part\nmv {}.part {}\nexec sleep 60\n", pid.string(),
                                          pid.string(), pid.string());
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

// The process that wrote the file has ended and has been reaped.
bool HasEnded(const std::filesystem::path& pidFile) {
    pid_t process = 0;
    return std::ifstream(pidFile) >> process && kill(process, 0) != 0 && errno == ESRCH;
}

bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A process of the build's, ended when the test is done with it.
class Child {
public:
    Child(std::vector<std::string> words, const std::filesystem::path& output,
          const std::filesystem::path& input = "/dev/null", const std::filesystem::path& errors = "") {
        std::vector<char*> arguments;
        for (std::string& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        posix_spawn_file_actions_t streams;
        posix_spawn_file_actions_init(&streams);
        posix_spawn_file_actions_addopen(&streams, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&streams, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!errors.empty()) {
            posix_spawn_file_actions_addopen(&streams, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0600);
        }
        EXPECT_EQ(posix_spawn(&m_id, arguments[0], &streams, nullptr, arguments.data(), environ), 0);
        posix_spawn_file_actions_destroy(&streams);
    }
    ~Child() {
        if (m_id > 0 && kill(m_id, SIGKILL) == 0) waitpid(m_id, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void Signal(int signal) const { kill(m_id, signal); }

    int ExitCode() {
        int status = 0;
        if (!Eventually([&] { return waitpid(m_id, &status, WNOHANG) == m_id; })) return -2;
        m_id = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_id = 0;
};

class ServerProcess {
public:
    explicit ServerProcess(const std::string& listen, const std::filesystem::path& program = "pimlet") {
        std::vector<std::string> words{Application::BuildDir() / program,
                                       "--server",
                                       "--tick-rate",
                                       "30",
                                       "--listen",
                                       listen,
                                       "--data-dir",
                                       m_folder.Path(),
                                       "--console-socket",
                                       Socket()};
        m_process.emplace(words, m_folder.Path() / "log");
    }

    const std::filesystem::path& Folder() const { return m_folder.Path(); }
    std::filesystem::path Socket() const { return m_folder.Path() / "console.sock"; }
    std::string Saved() const { return m_folder.Read("SaveFileV5.json"); }
    std::string Log() const { return m_folder.Read("log"); }
    std::string Address() const {
        const std::string log = Log();
        const std::string_view listening = "Listening on ";
        const size_t at = log.find(listening);
        return at == std::string::npos
                   ? ""
                   : log.substr(at + listening.size(), log.find(' ', at + listening.size()) - at - listening.size());
    }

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

    void Terminate(int signal = SIGTERM) const { m_process->Signal(signal); }
    int ExitCode() { return m_process->ExitCode(); }

private:
    TempFolder m_folder;
    // Made after the folder, and so ended before it goes.
    std::optional<Child> m_process;
};

// A scripted player who joins, and then waits as long as it is told to hear that the server restarts.
class Player {
public:
    Player(const ServerProcess& server, int patience) {
        m_folder.Write("script", fmt::format("real-time\njoin Ann\necho joined\nwait-for \"Server restarting\" {}\n"
                                             "echo told\n",
                                             patience));
        m_process.emplace(std::vector<std::string>{Application::BuildDir() / "pimlet-drive", "--connect",
                                                   server.Address(), "--data-dir", m_folder.Path() / "saves"},
                          m_folder.Path() / "log", m_folder.Path() / "script");
    }

    bool Joins() const {
        return Eventually([&] { return Log().find("joined") != std::string::npos; });
    }
    std::string Log() const { return m_folder.Read("log"); }
    int ExitCode() { return m_process->ExitCode(); }

private:
    TempFolder m_folder;
    std::optional<Child> m_process;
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

// A build in progress, or a checkout moved away, leaves no program to start: the town stays up and says why.
TEST(ServerProcess, RunsOnWhenItsProgramIsGoneAtARestart) {
    const std::filesystem::path copy = fmt::format("pimlet-restart-test-{}", getpid());
    std::filesystem::copy_file(Application::BuildDir() / "pimlet", Application::BuildDir() / copy,
                               std::filesystem::copy_options::overwrite_existing);
    ServerProcess server("udp://127.0.0.1:0", copy);
    ASSERT_TRUE(server.ComesUpAt("30 Hz"));
    std::filesystem::remove(Application::BuildDir() / copy);

    EXPECT_THAT(server.Ask("restart 20\nrestart 20"),
                HasSubstr("ERROR: cannot restart, " + (Application::BuildDir() / copy).string() +
                          " does not start (No such file or directory). The server runs on."));
    EXPECT_THAT(server.Log(), HasSubstr("] error: [CMD] Restart failed: ERROR: cannot restart"));

    // A file that starts and never answers is given up on, soon enough that nobody times out meanwhile, and is not
    // left behind. The town runs on while it is awaited, and a second restart is told that one is on its way.
    const std::filesystem::path pid = server.Folder() / "hanging.pid";
    WriteHangingProgram(Application::BuildDir() / copy, pid);
    ConsoleClient restarting(server.Socket());
    restarting.Send("restart 20\nrestart 20\nrestart\n");
    restarting.EndInput();
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(pid); }));
    EXPECT_THAT(server.Ask("status"), HasSubstr("Status        : Shutting down"));
    EXPECT_THAT(restarting.Received(), Not(HasSubstr("ERROR"))) << "the town stood still while the program was awaited";
    EXPECT_TRUE(Eventually([&] { return restarting.IsClosed(); }));
    EXPECT_THAT(restarting.Received(),
                HasSubstr("A shutdown/restart is already in progress.\nERROR: cannot restart, " +
                          (Application::BuildDir() / copy).string() +
                          " does not start (it did not answer --version within 2 s). The server runs on."));
    EXPECT_TRUE(HasEnded(pid));

    // A scheduled one that has fallen due can still be called off while its program has yet to answer.
    std::filesystem::remove(pid);
    EXPECT_THAT(server.Ask("restart in 0.1\nrestart in 0.1"), HasSubstr("OK: restart with tick rate 30 Hz"));
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(pid); }));
    EXPECT_THAT(server.Ask("status"), HasSubstr("Status        : Shutting down"));
    EXPECT_THAT(server.Ask("restart cancel"), EndsWith("\n\nOK: scheduled restart cancelled.\n"));
    EXPECT_TRUE(HasEnded(pid));
    EXPECT_THAT(server.Log(), Not(HasSubstr("Scheduled restart failed")));
    std::filesystem::remove(Application::BuildDir() / copy);

    EXPECT_THAT(server.Ask("restart in 0.1\nrestart in 0.1"), HasSubstr("OK: restart with tick rate 30 Hz"));
    EXPECT_TRUE(Eventually([&] { return server.Log().find("Scheduled restart failed") != std::string::npos; }));
    EXPECT_THAT(server.Ask("status"), HasSubstr("Status        : Running"));
    EXPECT_TRUE(server.ComesUpAt("30 Hz"));

    server.Terminate();
    EXPECT_EQ(server.ExitCode(), 0);
}

// A program of its own, with content of its own to break, as a checkout has.
void CopyTheProgramAndItsContent(const std::filesystem::path& folder) {
    std::filesystem::copy_file(Application::BuildDir() / "pimlet", folder / "pimlet");
    std::filesystem::copy(Application::ContentDir(), folder / "content", std::filesystem::copy_options::recursive);
    std::filesystem::create_directory_symlink(Application::BuildDir() / "sounds", folder / "sounds");
}

// A pull changes the content under a running server before the build has run. A restart into a town that would not
// load is refused before anybody is sent away, immediate or scheduled, and goes ahead once the file is mended.
TEST(ServerProcess, RunsOnWhenTheTownItWouldRestartIntoDoesNotLoad) {
    const TempFolder copy;
    CopyTheProgramAndItsContent(copy.Path());
    const std::string mended = copy.Read("content/scenes/main/attractions/jail.yaml");

    ServerProcess server("udp://127.0.0.1:0", copy.Path() / "pimlet");
    ASSERT_TRUE(server.ComesUpAt("30 Hz"));
    Player player(server, 120);
    ASSERT_TRUE(player.Joins());

    copy.Write("content/scenes/main/attractions/jail.yaml", mended + "broken: [\n");
    const std::string why = " cannot load the town (pimlet: content/scenes/main/attractions/jail.yaml:";
    EXPECT_THAT(server.Ask("restart 20\nrestart 20"),
                HasSubstr("ERROR: cannot restart, " + (copy.Path() / "pimlet").string() + why));
    EXPECT_THAT(server.Log(), HasSubstr("] error: [CMD] Restart failed: ERROR: cannot restart, "));
    EXPECT_THAT(server.Log(), HasSubstr("did not find expected '-' indicator). The server runs on.\n"));

    EXPECT_THAT(server.Ask("restart in 0.1\nrestart in 0.1"), HasSubstr("OK: restart with tick rate 30 Hz"));
    EXPECT_TRUE(Eventually([&] {
        return server.Log().find(
                   "] error: [CMD] Scheduled restart failed: ERROR: cannot "
                   "restart") != std::string::npos;
    }));
    EXPECT_THAT(server.Ask("status"), HasSubstr("Status        : Running"));
    EXPECT_THAT(server.Ask("list"), HasSubstr("- Ann(0)"));
    EXPECT_THAT(player.Log(), Not(HasSubstr("told")));

    copy.Write("content/scenes/main/attractions/jail.yaml", mended);
    EXPECT_THAT(server.Ask("restart 20\nrestart 20"), HasSubstr("Server restarting with tick rate 20 Hz..."));
    EXPECT_EQ(player.ExitCode(), 0) << player.Log();
    EXPECT_THAT(player.Log(), HasSubstr("told"));
    EXPECT_TRUE(server.ComesUpAt("20 Hz"));
    server.Terminate();
    EXPECT_EQ(server.ExitCode(), 0);
}

// The check that a restart runs first: a scene, a template or the config file that the town would stop at is named
// with its line, and the save folder of the server beside it is only read.
TEST(ServerProcess, ItsTownCheckNamesWhatWouldStopTheTownAndWritesNothing) {
    const TempFolder copy;
    CopyTheProgramAndItsContent(copy.Path());
    copy.Write("town.cfg", "tick-rate = 20\n");
    std::filesystem::create_directory(copy.Path() / "saves");
    copy.Write("saves/SaveFileV5.json", "{}");

    const auto check = [&]() -> std::pair<int, std::string> {
        Child checking({copy.Path() / "pimlet", "--server", "--config", copy.Path() / "town.cfg", "--data-dir",
                        copy.Path() / "saves", "--check-town"},
                       copy.Path() / "log", "/dev/null", copy.Path() / "errors");
        const int exitCode = checking.ExitCode();
        return {exitCode, copy.Read("errors")};
    };
    EXPECT_EQ(check(), std::pair(0, std::string()));
    EXPECT_THAT(copy.Read("log"), HasSubstr("[Game] The town loads: scene main and "));

    const std::string jail = "content/scenes/main/attractions/jail.yaml",
                      avatar = "content/templates/pimlet/avatar.yaml",
                      props = "content/catalogues/prop_disguise_database.yaml",
                      icons = "content/catalogues/house_decorate_icons.yaml";
    const std::string goodJail = copy.Read(jail), goodAvatar = copy.Read(avatar), goodProps = copy.Read(props),
                      goodIcons = copy.Read(icons);
    // The line after the last, and the line that holds the component.
    const auto lineOf = [](const std::string& text, size_t at) {
        return std::count(text.begin(), text.begin() + at, '\n') + 1;
    };
    const struct {
        std::string file, text, problem;
    } cases[] = {
        {jail, goodJail + "broken: [\n",
         fmt::format("{}:{}: did not find expected '-' indicator", jail, lineOf(goodJail, goodJail.size()))},
        {avatar, ReplaceAll(goodAvatar, "PlatformRiderSync: {}", "PlatformRiderSync: {speeed: 3}"),
         fmt::format("{}:{}: speeed: no such field", avatar, lineOf(goodAvatar, goodAvatar.find("PlatformRiderSync")))},
        // Read only once a player first needs it, and so is every catalogue.
        {props, ReplaceAll(goodProps, "eyeHeight:", "eyeHeigth:"),
         fmt::format("{}:{}: eyeHeigth: no such field", props, lineOf(goodProps, goodProps.find("eyeHeight:")))},
        {icons, goodIcons + "broken: ]\n",
         fmt::format("{}:{}: did not find expected node content", icons, lineOf(goodIcons, goodIcons.size()))},
        {"town.cfg", "tick-rate = fast\n",
         (copy.Path() / "town.cfg").string() + ": line 1: tick-rate: fast is not a number"},
    };
    for (const auto& [file, text, problem] : cases) {
        const std::string good = copy.Read(file);
        copy.Write(file, text);
        const auto [exitCode, errors] = check();
        EXPECT_NE(exitCode, 0) << file;
        EXPECT_THAT(errors, testing::StartsWith("pimlet: " + problem)) << file;
        copy.Write(file, good);
    }
    std::vector<std::string> saves;
    for (const auto& entry : std::filesystem::directory_iterator(copy.Path() / "saves")) {
        saves.push_back(entry.path().filename());
    }
    EXPECT_THAT(saves, testing::ElementsAre("SaveFileV5.json"));
    EXPECT_EQ(copy.Read("saves/SaveFileV5.json"), "{}");
}

// A service manager's stop, Ctrl+C and a closed terminal all save, tell the players as a quit does, and clean up.
TEST(ServerProcess, EndsInOrderOnEachSignalThatAsksItTo) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sigabbrev_np(signal));
        ServerProcess server("udp://127.0.0.1:0");
        ASSERT_TRUE(server.ComesUpAt("30 Hz"));
        ASSERT_THAT(server.Ask("connectmsg Hi"), HasSubstr("OK"));
        server.Terminate(signal);
        EXPECT_EQ(server.ExitCode(), 0);
        EXPECT_THAT(server.Saved(), HasSubstr("\"Hi\""));
        EXPECT_THAT(server.Log(), HasSubstr(fmt::format("Shutdown requested by SIG{}.", sigabbrev_np(signal))));
        EXPECT_FALSE(std::filesystem::exists(server.Socket()));
        EXPECT_THAT(server.Log(),
                    MatchesRegex("(\\[[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\] [^\n]*\n)+"))
            << "every line has its time";
    }
}

// The service manager's stop, sent while a restart saves or starts the program again, ends the process in order.
TEST(ServerProcess, AStopOvertakesARestartUnderWay) {
    ServerProcess server("udp://127.0.0.1:0");
    ASSERT_TRUE(server.ComesUpAt("30 Hz"));
    ASSERT_THAT(server.Ask("restart 20\nrestart 20"), HasSubstr("Server restarting"));
    ASSERT_TRUE(Eventually([&] { return server.Log().find("[Game] Quitting") != std::string::npos; }));
    server.Terminate();
    EXPECT_EQ(server.ExitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(server.Socket()));
}

// A stop that comes while the program is started to see whether it can restart ends the server, and the program.
// Whoever asked is told, and so is the log.
TEST(ServerProcess, AStopOvertakesARestartWhoseProgramHasYetToAnswer) {
    constexpr std::string_view CALLED_OFF =
        "] [CMD] Restart with tick rate 20 Hz called off: the server stops instead.";
    {
        ServerProcess server("udp://127.0.0.1:0");
        ASSERT_TRUE(server.ComesUpAt("30 Hz"));
        // Every line that comes at once runs before the program can have answered.
        const std::string answer = server.Ask("restart 20\nrestart 20\nstatus\nquit\nquit\n");
        EXPECT_THAT(answer, HasSubstr("Status        : Shutting down\n"));
        EXPECT_THAT(answer,
                    HasSubstr("Server shutting down...\nThe restart is called off: the server stops instead.\n"));
        EXPECT_EQ(server.ExitCode(), 0);
        EXPECT_THAT(server.Log(), Not(HasSubstr("Restarting with tick rate")));
        EXPECT_THAT(server.Log(), HasSubstr(std::string(CALLED_OFF) + "\n"));
    }

    const std::filesystem::path copy = fmt::format("pimlet-stop-test-{}", getpid());
    std::filesystem::copy_file(Application::BuildDir() / "pimlet", Application::BuildDir() / copy,
                               std::filesystem::copy_options::overwrite_existing);
    ServerProcess server("udp://127.0.0.1:0", copy);
    ASSERT_TRUE(server.ComesUpAt("30 Hz"));
    const std::filesystem::path pid = server.Folder() / "hanging.pid";
    WriteHangingProgram(Application::BuildDir() / copy, pid);
    ConsoleClient console(server.Socket());
    console.Send("restart 20\nrestart 20\n");
    const bool started = Eventually([&] { return std::filesystem::exists(pid); });
    std::filesystem::remove(Application::BuildDir() / copy);
    ASSERT_TRUE(started);
    server.Terminate();
    EXPECT_EQ(server.ExitCode(), 0);
    EXPECT_TRUE(HasEnded(pid));
    EXPECT_THAT(console.Received(), HasSubstr("The restart is called off: the server stops instead."));
    EXPECT_THAT(server.Log(), HasSubstr(std::string(CALLED_OFF) + "\n"));
}

TEST(ServerProcess, TellsAPlayerThatItRestartsWhenTheServiceStops) {
    ServerProcess server("udp://127.0.0.1:0");
    ASSERT_TRUE(server.ComesUpAt("30 Hz"));
    Player player(server, 30);
    ASSERT_TRUE(player.Joins());

    server.Terminate();
    EXPECT_EQ(player.ExitCode(), 0) << player.Log();
    EXPECT_EQ(server.ExitCode(), 0);
    EXPECT_THAT(server.Log(), HasSubstr("] [Players] Spawned Ann(0)\n"));
    EXPECT_THAT(server.Log(), HasSubstr("] [Players] Left Ann(0): the server stopped\n"));
}

TEST(ServerProcess, FailsWhenItCannotListen) {
    // An address set aside for documentation, which no machine has.
    EXPECT_EQ(ServerProcess("udp://192.0.2.1:7770").ExitCode(), 1);
}

} // namespace
} // namespace pimlet
