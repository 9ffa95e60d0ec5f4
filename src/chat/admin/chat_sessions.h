// What the server remembers about each connection for commands: since when it is there, and whether it has logged in.
// The four commands that are open to every player live here too.
#pragma once

#include <unordered_map>

#include "chat/admin/command_call.h"
#include "chat/admin/login_guard.h"
#include "engine/base/refusal_log.h"

namespace pimlet {

class ChatSessions {
public:
    static constexpr double ROLL_COOLDOWN = 2;
    static constexpr int ROLL_DEFAULT_MAX = 100;
    static constexpr int ROLL_MAX = 1'000'000;

    // Empty means that nobody can log in. One that chat cannot carry as it stands is warned of.
    void SetAdminPassword(std::string password);
    // Chat turns runs of spaces into one and trims the ends, and cuts a long line.
    static bool CanBeTypedInChat(std::string_view password);

    static constexpr std::string_view LOGIN_LOCKOUTS_KEY = "LOGIN_LOCKOUTS_SERVER_KEY";

    // On the server: takes up the lockouts from the save file, next to what the leaderboard's addresses have used.
    void RestoreLockouts();

    void Begin(const Connection& connection);
    void End(const Connection& connection);

    bool IsAuthenticated(const Connection& connection) const;
    std::optional<double> SecondsConnected(const Connection& connection) const;

    // Each needs a requester.
    void HandleLogin(const CommandCall& call);
    void HandleLogout(const CommandCall& call);
    void HandleRoll(const CommandCall& call);
    static void HandleMe(const CommandCall& call);

private:
    struct Session {
        std::optional<double> connectTime;
        std::optional<double> lastRollTime;
        bool authenticated = false;
    };

    void SetAuthenticated(const Connection& connection, bool authenticated);
    void SaveLockouts(double now) const;

    std::string m_adminPassword;
    std::unordered_map<int, Session> m_sessions;
    LoginGuard m_loginGuard;
    RefusalLog m_refusedLogins{LogLevel::Warning};
};

} // namespace pimlet
