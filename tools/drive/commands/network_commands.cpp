// The leaderboard, administration commands, and playing a client from before the version handshake.

#include "chat/admin/server_command_processor.h"
#include "core/connection/game_version_authenticator.h"
#include "core/leaderboard/leaderboard_manager.h"
#include "drive/session.h"
#include "engine/net/network_manager.h"

namespace pimlet::drive {
namespace {

// Prints the leaderboard as this client received it, passes console lines to the server's command
// processor, and cuts the version handshake out of a client. The three commands share no state,
// but each depends on a manager that the scene supplies. Timing matters for two of them: the
// leaderboard is waited for before it is read, and the handshake is removed only after the town
// has loaded.
void PrintLeaderboard(Session& session, Arguments&) {
    const LeaderboardManager* leaderboard = LeaderboardManager::Instance();
    // The pointer is tested first inside the condition, so HasList() is never called through null.
    session.WaitUntil("the leaderboard to arrive", [&] { return leaderboard && leaderboard->HasList(); });
    std::vector<LeaderboardManager::CompleteLeaderboardData> rows;
    leaderboard->GetAllTimeLeaderboard(rows);
    for (const auto& [entry, connected] : rows) {
        // A row reads "Ada 120 online", or "Ada 120" when that player is not connected.
        session.Print("{} {}{}", entry.Name, entry.AchievementPoints, connected ? " online" : "");
    }
}

void WithholdVersion(Session& session, Arguments&) {
    // The network manager used in the next line comes with the town, so the loading screen has to
    // be gone first.
    session.Run("wait-loaded");
    // With its handler taken off the signal, the authenticator no longer hears of changes in the
    // connection state. This has to happen before the client connects.
    NetworkManager::Instance()->Client().OnConnectionState.Disconnect(GameVersionAuthenticator::Find());
}

void Administer(Session& session, Arguments& arguments) {
    ServerCommandProcessor* processor = ServerCommandProcessor::Instance();
    if (!processor) throw Failure("this scene has no command processor");
    // The reply comes back line by line through the callback, so a command that answers with
    // several lines prints several.
    processor->ProcessLine(arguments.Rest(), [&](const std::string& line) { session.Print("{}", line); });
    session.Step();
}

const Command ADMIN("admin", "LINE", "runs a console line in a server or an offline game, and prints the reply",
                    &Administer);

const Command LEADERBOARD("all-time-leaderboard", "", "prints this client's copy, best first", &PrintLeaderboard);

const Command WITHHOLD_VERSION("withhold-version", "", "makes the client connect without naming its version",
                               &WithholdVersion);

} // namespace
} // namespace pimlet::drive
