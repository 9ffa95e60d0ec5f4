// The commands that end or restart the server, each of which must be typed twice, and the one that sets which clients
// it lets in.
#pragma once

#include <array>
#include <map>

#include "chat/admin/command_call.h"
#include "engine/base/program_file.h"

namespace pimlet {

class ServerControl {
public:
    static constexpr double CONFIRM_WINDOW = 15;
    static constexpr double QUIT_DELAY = 5;
    // Long enough for the notice to be sent again if it is lost.
    static constexpr double RESTART_DELAY = 1;
    // A check of the town that the new program would run reads all of it, in seconds of real time.
    static constexpr std::chrono::seconds TOWN_CHECK_PATIENCE{60};
    static constexpr float MIN_RESTART_DELAY_MINUTES = 0.1f;
    static constexpr float MAX_RESTART_DELAY_MINUTES = 180;
    static constexpr int MIN_RESTART_TICK_RATE = 5;
    static constexpr int MAX_RESTART_TICK_RATE = 128;
    // Seconds before a scheduled restart.
    static constexpr std::array<double, 8> RESTART_WARNINGS{1800, 900, 600, 300, 120, 60, 30, 10};

    // After the last frame: the tick rate that the server is to come back with, if it quit in order to restart.
    static std::optional<int> RequestedRestart();

    void CmdQuit(const CommandCall& call);
    void CmdRestart(const CommandCall& call);
    static void CmdMinVersion(const CommandCall& call);

    // A service manager's stop or a closed terminal: the players are told as on quit, and the server ends a moment
    // later, even if it was about to restart.
    void StopOnSignal(std::string_view signalName);

    void Update();
    // Drops what a connection that has ended was about to confirm.
    void Forget(const Connection& connection);

    // A restart is under way from the moment it is confirmed, while its program has yet to answer too.
    bool IsShutdownPending() const { return m_shutdown || m_restartCheck; }
    bool IsRestartScheduled() const { return m_scheduledRestart.has_value(); }
    double ScheduledRestartRemaining() const;

private:
    struct Unconfirmed {
        std::string command;
        double time;
    };
    struct ScheduledRestart {
        double at;
        int tickRate;
        size_t nextWarning;
    };
    struct Shutdown {
        double at;
        std::optional<int> restartTickRate;
    };
    // A restart waits for the program to answer, and then to load the town, before anybody is sent away.
    struct RestartCheck {
        RestartCheck(int tickRate, CommandCall::Replier reply);

        std::optional<ProgramCheck> program;
        bool startsAlready = false;
        int tickRate;
        // Empty for a scheduled restart, whose outcome the players hear instead.
        CommandCall::Replier reply;
    };

    bool ConfirmDangerousCommand(const std::string& command, const CommandCall& call);
    void RestartAtOnce(const std::string& command, int tickRate, const CommandCall& call);
    void ScheduleRestart(int tickRate, double delay);
    void CancelScheduledRestart(const CommandCall& call);
    void UpdateScheduledRestart();
    // Outside a dedicated server, changes nothing and gives the reason. Otherwise starts the program with --version,
    // then with the options that it will run with and --check-town. Once it has loaded the town, sends everybody away
    // and restarts, or says why not and runs on.
    std::optional<std::string> TryRestartNow(int tickRate, CommandCall::Replier reply);
    void UpdateRestartCheck();
    void RefuseRestart(const std::string& why, const CommandCall::Replier& reply);
    // A stop overtakes a restart whose program has yet to answer.
    void BeginShutdown(double delay, std::optional<int> restartTickRate);
    void DoQuit() const;

    // By client id. All consoles share one entry.
    std::map<int, Unconfirmed> m_pendingConfirmations;
    std::optional<ScheduledRestart> m_scheduledRestart;
    std::optional<Shutdown> m_shutdown;
    std::optional<RestartCheck> m_restartCheck;
};

} // namespace pimlet
