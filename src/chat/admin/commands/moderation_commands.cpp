/*
 * Looks up players for the admin and changes or removes them. Handlers resolve the player first,
 * through the lookup helpers or by client id, and stop if that fails. Names are changed on the
 * server, kicks go through the network connection, and saved progress takes a detour:
 * TrySendSavedProgress asks the player's own game to change it. Nothing is stored here between
 * calls; whois reads connection times and admin status from the ChatSessions it is given.
 */
#include "chat/admin/commands/moderation_commands.h"

#include "avatar/look/skin_manager.h"
#include "avatar/networked_pimlet.h"
#include "chat/admin/admin_hooks.h"
#include "chat/admin/chat_sessions.h"
#include "chat/admin/player_lookup.h"
#include "core/connection/disconnect_notice.h"
#include "core/connection/game_version_authenticator.h"
#include "core/progress_manager.h"
#include "engine/base/enum_names.h"
#include "engine/base/text.h"
#include "engine/net/net_server.h"

namespace pimlet {
namespace {

constexpr int MAX_RENAME_LENGTH = 24;
// A single one of these characters anywhere in the new name is enough for CmdRename to refuse it.
constexpr std::string_view RENAME_FORBIDDEN_CHARS = "<>\\";
constexpr int MAX_SAVED_PROGRESS = ProgressManager::MAX_POINTS;
// Marks the value that TrySendSavedProgress should leave alone. Both commands accept numbers from
// 0 up, so no typed value can collide with it.
constexpr int UNCHANGED = -1;

const char* YesOrNo(bool answer) {
    return answer ? "yes" : "no";
}

std::string SafeAddress(const Connection& connection) {
    return connection.Address().empty() ? "unknown" : connection.Address();
}

// The local client runs in this same process, so its version is the program's own and needs no
// authenticator. For others the result is empty if there is no authenticator or it knows no
// version for the connection.
std::optional<GameVersion> VersionOf(const Connection& connection) {
    if (connection.IsLocalClient()) return GameVersion::Current();
    const auto* authenticator = GameVersionAuthenticator::Find();
    return authenticator ? authenticator->TryGetClientVersion(connection) : std::nullopt;
}

std::string DescribeClientVersion(const Connection& connection) {
    const auto version = VersionOf(connection);
    if (!version) return "unknown (older than the version handshake)";
    return version->ToString() + (connection.IsLocalClient() ? " (host)" : "");
}

void DescribeConnection(const Connection& connection, const ChatSessions& sessions, const CommandCall& call) {
    // Empty if the sessions have no connection time for this client, which is shown as "unknown"
    // and not as zero.
    const auto seconds = sessions.SecondsConnected(connection);
    call.Reply("  IP          : {}", SafeAddress(connection));
    call.Reply("  Version     : {}", DescribeClientVersion(connection));
    call.Reply("  Connected   : {}", seconds ? FormatDuration(*seconds) + " ago" : "unknown");
    call.Reply("  Admin       : {}", YesOrNo(sessions.IsAuthenticated(connection)));
}

// Adds the rank name when a ProgressManager exists, and otherwise gives the bare number.
std::string DescribePoints(int16_t points) {
    const ProgressManager* progress = ProgressManager::Instance();
    return progress ? fmt::format("{} ({})", points, EnumName(progress->GetRank(points))) : std::to_string(points);
}

// The id is printed in every case; the template name is added only if the database, the skin and
// its template are all there.
std::string DescribeSkin(int32_t skinId) {
    const PimletSkinDatabase* skins = SkinManager::Database();
    const PimletSkinData* skin = skins ? skins->GetSkinOrDefault(skinId) : nullptr;
    return skin && skin->Template ? fmt::format("{} ({})", skinId, skin->Template.Name()) : std::to_string(skinId);
}

// The values live only in the player's own save, so it is the player's game that has to change them.
bool TrySendSavedProgress(NetworkedPimlet& pimlet, int playTimeSeconds, int miniGamePoints, const CommandCall& call) {
    // Progress can only be changed through the game that holds the save, so a pimlet without an
    // active owner is refused before anything is sent.
    const Connection* owner = ActiveOwner(pimlet);
    if (!owner) {
        call.Reply("{} has no save (bot or disconnected).", NameAndId(pimlet));
        return false;
    }
    constexpr GameVersion NEEDED = NetworkedPimlet::SET_SAVED_PROGRESS_MIN_VERSION;
    // An unknown version is refused as well, because an empty optional compares as less than any
    // version. The local client skips the test, since it runs this very program.
    if (!owner->IsLocalClient() && VersionOf(*owner) < NEEDED) {
        call.Reply("{} is on {}: this needs {} or later.", NameAndId(pimlet), DescribeClientVersion(*owner),
                   NEEDED.ToString());
        return false;
    }
    // This only sends the request and waits for no answer, so a true result means "sent" and not
    // "saved".
    pimlet.RpcClient_SetSavedProgress(*owner, playTimeSeconds, miniGamePoints);
    Log::Info("[CMD] Saved progress of {} set: play time {} s, mini game {} (-1 = unchanged)", NameAndId(pimlet),
              playTimeSeconds, miniGamePoints);
    return true;
}

void ListMatching(const std::string& part, const CommandCall& call) {
    const std::vector<NetworkedPimlet*> matches = FindPlayersByName(part);
    if (matches.empty()) return call.Reply("No player name contains \"{}\".", part);
    call.Reply("Players matching \"{}\" ({}):", part, matches.size());
    for (const NetworkedPimlet* match : matches) call.Reply("- {}", NameAndId(*match));
}

} // namespace

void CmdListPlayers(const CommandCall& call) {
    const NetServer* server = FindServer();
    if (!server) return call.Reply("Server manager not available.");
    if (server->ClientCount() == 0) return call.Reply("No players connected.");
    // With an argument the command becomes a search. All words are joined, so a part of a name may
    // contain spaces.
    if (!call.args.empty()) return ListMatching(call.Rest(), call);

    call.Reply("Connected players ({}):", server->ClientCount());
    for (const Connection* client : server->Clients()) {
        if (const NetworkedPimlet* pimlet = NetworkedPimlet::Find(client->ClientId())) {
            call.Reply("- {}", NameAndId(*pimlet));
        } else {
            // A connection without a pimlet is still listed with its id, so the lines add up to
            // the count above and the client can be kicked by that id.
            call.Reply("- [ERROR NO USERNAME]({}): {}", client->ClientId(), client->ToString());
        }
    }
}

void CmdWhois(const ChatSessions& sessions, const CommandCall& call) {
    if (call.args.empty()) return call.Reply("Usage: whois <clientId|part of a name>");
    // Takes the whole rest of the line as the name. CmdRename can use only the first word, because
    // the new name follows it.
    const NetworkedPimlet* pimlet = TryResolvePlayer(call.Rest(), call);
    if (!pimlet) return;

    const int16_t entry = pimlet->LeaderboardId();
    const Vec3 position = pimlet->Object().Position();
    call.Reply("{} ({})", pimlet->UserName(), pimlet->ClientId());
    // A pimlet without an owner has no connection to describe, so these lines are left out and the
    // rest of the report still appears.
    if (const Connection* owner = pimlet->Owner()) DescribeConnection(*owner, sessions, call);
    call.Reply("  Points      : {}", DescribePoints(pimlet->AchievementPoints()));
    // A negative id stands for no entry, while 0 is shown as a real one.
    call.Reply("  Leaderboard : {}", entry < 0 ? "none" : fmt::format("entry {}", entry));
    if (const auto& describeHouse = AdminHooks::Get().describeHouse) {
        call.Reply("  House       : {}", describeHouse(*pimlet));
    }
    call.Reply("  Skin        : {}", DescribeSkin(pimlet->SkinId()));
    call.Reply("  AFK         : {}", YesOrNo(pimlet->IsAfk()));
    call.Reply("  Position    : {}, {}, {}", RoundToInt(position.x), RoundToInt(position.y), RoundToInt(position.z));
    call.Reply("  (play time and mini game points are only in the player's own save)");
}

void CmdRename(const CommandCall& call) {
    if (call.args.size() < 2) return call.Reply("Usage: rename <clientId|part of a name> <new name>");
    NetworkedPimlet* pimlet = TryResolvePlayer(call.args[0], call);
    if (!pimlet) return;
    // Trimmed before the checks, so a name of blanks counts as empty and outer spaces do not use
    // up the length. The length is counted in UTF-16 units: a character outside the basic plane
    // takes two, so twelve such emoji fill all 24.
    const std::string name = Trim(call.Rest(1));
    if (name.empty() || Utf16Length(name) > MAX_RENAME_LENGTH ||
        name.find_first_of(RENAME_FORBIDDEN_CHARS) != name.npos) {
        return call.Reply("Invalid name: 1 to {} characters, no < > \\", MAX_RENAME_LENGTH);
    }

    // Taken before the change, because afterwards NameAndId would already give the new name.
    const std::string before = NameAndId(*pimlet);
    pimlet->SetUserName_Server(name);
    call.Reply("OK: {} is now {}. Their own save keeps the old name: it comes back if they reconnect.", before, name);
    Log::Info("[CMD] Renamed {} to {}", before, name);
}

// Accepts only a numeric client id, not a part of a name, so a loose match cannot remove the wrong
// player. Everything after the id is the reason, which may be empty.
void CmdKick(const CommandCall& call) {
    if (call.args.empty()) return call.Reply("Usage: kick <clientId> [reason]");
    const auto id = call.Integer(0);
    if (!id) return call.Reply("Invalid client ID — must be a number. Use 'list' to see IDs.");
    if (!FindServer()) return call.Reply("ERROR: ServerManager not available.");
    Connection* client = FindServer()->Find(*id);
    if (!client) return call.Reply("No player found with ID {}. Use 'list' to see connected players.", *id);

    const std::string reason = ShortenUtf16(call.Rest(1), MAX_DISCONNECT_DETAIL_LENGTH);
    // The notice has to go out before Disconnect, while there is still a connection to carry it.
    // It gets the reason as typed, even if empty; the fallback text is only for the reply, the log
    // and the disconnect message.
    DisconnectNotice::Send(*client, DisconnectReason::Kicked, reason);
    const std::string shownReason = reason.empty() ? "Kicked by admin." : reason;
    client->Disconnect(false, "kicked: " + shownReason);
    call.Reply("OK: Player [{}] kicked. Reason: {}", *id, shownReason);
    Log::Info("[CMD] Kicked client {}. Reason: {}", *id, shownReason);
}

// Minutes are typed but seconds are sent: 'setplaytime 3 90' sends 5400 and leaves the mini game
// points unchanged. Exactly two arguments are required, so a name with a space in it gets the
// usage line.
void CmdSetPlayTime(const CommandCall& call) {
    const auto minutes = call.Integer(1, 0, MAX_SAVED_PROGRESS);
    if (call.args.size() != 2 || !minutes) {
        return call.Reply("Usage: setplaytime <clientId|part of a name> <minutes>  (0 to {}, 1 point per minute)",
                          MAX_SAVED_PROGRESS);
    }
    NetworkedPimlet* pimlet = TryResolvePlayer(call.args[0], call);
    if (!pimlet || !TrySendSavedProgress(*pimlet, *minutes * SECONDS_PER_MINUTE, UNCHANGED, call)) return;
    call.Reply("OK: {} play time set to {} min. Their points follow in a moment.", NameAndId(*pimlet), *minutes);
}

void CmdSetMiniGamePoints(const CommandCall& call) {
    const auto points = call.Integer(1, 0, MAX_SAVED_PROGRESS);
    if (call.args.size() != 2 || !points) {
        return call.Reply("Usage: setminigame <clientId|part of a name> <points>  (0 to {})", MAX_SAVED_PROGRESS);
    }
    NetworkedPimlet* pimlet = TryResolvePlayer(call.args[0], call);
    // TrySendSavedProgress has already explained a refusal to the admin, so a failure ends here
    // without a second reply.
    if (!pimlet || !TrySendSavedProgress(*pimlet, UNCHANGED, *points, call)) return;
    call.Reply("OK: {} mini game points set to {}. Their points follow in a moment.", NameAndId(*pimlet), *points);
}

} // namespace pimlet
