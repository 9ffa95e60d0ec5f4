/*
 * Takes command lines from the console socket and from chat, splits them into a lower-case word
 * and arguments, and looks the word up in one shared table. OnCreate fills the table, and OnStart
 * then opens the ways in, so no line can arrive before its handler exists. Console lines go
 * straight to the table. Chat lines pass through DispatchChatCommand first, which handles the
 * session commands itself and lets only logged-in players reach the rest. OnUpdate drives the
 * console and the status and control helpers each frame.
 */
#include "chat/admin/server_command_processor.h"

#include "chat/admin/admin_hooks.h"
#include "chat/admin/commands/achievement_command.h"
#include "chat/admin/commands/admin_help.h"
#include "chat/admin/commands/event_commands.h"
#include "chat/admin/commands/moderation_commands.h"
#include "chat/admin/player_lookup.h"
#include "chat/chat_manager.h"
#include "core/launch_options.h"
#include "core/leaderboard/leaderboard_manager.h"
#include "engine/base/process_wide.h"
#include "engine/base/text.h"
#include "engine/content/fields.h"
#include "engine/net/net_server.h"

namespace pimlet {
namespace {

Ref<ServerCommandProcessor> s_instance;
ProcessWide<AdminHooks> s_hooks;

// The command word in lower case, and its arguments. The text must not be blank.
std::pair<std::string, std::vector<std::string>> SplitCommand(std::string_view text) {
    std::vector<std::string> pieces = Split(text, ' ');
    // Repeated spaces leave empty pieces, which would otherwise count as arguments: "TP  ann 3"
    // becomes the word "tp" with "ann" and "3".
    std::erase(pieces, "");
    std::string word = ToLower(pieces.front());
    pieces.erase(pieces.begin());
    return {std::move(word), std::move(pieces)};
}

// What a command says to a player in the chat: one message for all that it says at once, and one for each line that
// it says later, while the player is still there.
class ChatAnswer {
public:
    explicit ChatAnswer(Connection& connection) : m_connection(&connection) {}

    void Add(const std::string& line) {
        // Until Send runs, lines are only collected. After it they go out one by one, which is how
        // a command that kept its replier can answer in a later frame.
        if (!m_sent) return m_lines.push_back(line);
        if (m_connection) ServerCommandProcessor::SendChatReply(*m_connection, line);
    }

    void Send() {
        // Set even when nothing was collected, so that the first late line is sent and not stored.
        m_sent = true;
        if (m_connection && !m_lines.empty()) ServerCommandProcessor::SendChatReply(*m_connection, Join(m_lines, "\n"));
    }

private:
    // Checked before each use, because a kept replier can outlive the connection.
    Ref<Connection> m_connection;
    std::vector<std::string> m_lines;
    bool m_sent = false;
};

} // namespace

AdminHooks& AdminHooks::Get() {
    return *s_hooks;
}

ServerCommandProcessor* ServerCommandProcessor::Instance() {
    return s_instance.Get();
}

bool ServerCommandProcessor::IsLocalPlayerAdmin() {
    return ChatManager::Instance() && ChatManager::Instance()->IsLocalPlayerAdmin();
}

void ServerCommandProcessor::SendChatReply(const Connection& connection, const std::string& text) {
    ChatManager* chat = ChatManager::Instance();
    if (chat && connection.IsActive()) chat->RpcClient_SendSystemMessageTo(connection, text);
}

void ServerCommandProcessor::Describe(Fields& fields) {
    fields("commandPrefix", m_commandPrefix)("teleportPlaces", m_teleports.Places);
}

void ServerCommandProcessor::OnCreate() {
    s_instance = this;
    // The password has to be in place before OnStart lets any session begin.
    m_sessions.SetAdminPassword(LaunchOptions::Current().adminPassword);
    RegisterCommands();
}

void ServerCommandProcessor::RegisterCommands() {
    using std::bind_front;
    // This assignment replaces the whole table, so it must run before anybody else registers a
    // command. The bound handlers point at members of this object, and std::cref keeps them
    // reading the live sessions and control, not copies made here.
    m_commands = {
        {"list", CmdListPlayers},
        {"whois", bind_front(CmdWhois, std::cref(m_sessions))},
        {"rename", CmdRename},
        {"kick", CmdKick},
        {"setplaytime", CmdSetPlayTime},
        {"setminigame", CmdSetMiniGamePoints},

        {"tp", TeleportCommands::CmdTeleport},
        {"tphere", TeleportCommands::CmdTeleportHere},
        {"tpplace", bind_front(&TeleportCommands::CmdTeleportPlace, &m_teleports)},
        {"tpgroup", bind_front(&TeleportCommands::CmdTeleportGroup, &m_teleports)},
        {"saveloc", bind_front(&TeleportCommands::CmdSaveLocation, &m_teleports)},
        {"tploc", bind_front(&TeleportCommands::CmdTeleportLocation, &m_teleports)},

        {"msg", CmdBroadcastMessage},
        {"connectmsg", CmdConnectionMessage},
        {"event", CmdEvent},
        {"supersaiyan", CmdSuperSaiyan},
        {"props", CmdProps},
        {"bots", CmdBots},
        {"achievement", CmdAchievement},
        {"achievements", CmdAchievement},

        {"status", bind_front(&ServerStatus::CmdStatus, &m_status, std::cref(m_control))},
        {"restart", bind_front(&ServerControl::CmdRestart, &m_control)},
        {"quit", bind_front(&ServerControl::CmdQuit, &m_control)},
        {"minversion", ServerControl::CmdMinVersion},
        {"newidentity",
         [](const CommandCall& call) {
             LeaderboardManager* leaderboard = LeaderboardManager::Instance();
             call.Reply("{}", leaderboard ? leaderboard->AcceptNewIdentity() : "ERROR: no leaderboard.");
         }},
        {"help", CmdHelp},
    };

    // The housing service replaces these with its own.
    for (const char* name : {"houses", "expropriate", "resethouse", "mails", "mailclear", "givehouse"}) {
        RegisterCommand(name, [](const CommandCall& call) { call.Reply("ERROR: HousingManager not available."); });
    }
}

void ServerCommandProcessor::OnStart() {
    FollowConnections();
    StartSocketListener();
    if (ChatManager* chat = ChatManager::Instance()) {
        // The handler stays with the chat manager, so it checks that this object still exists.
        // Once it is gone, the answer is false and the line counts as ordinary chat.
        chat->CommandHandler = [self = Ref(this)](Connection& sender, const std::string& line) {
            return self && self->TryProcessChatCommand(sender, line);
        };
    }
}

void ServerCommandProcessor::FollowConnections() {
    NetServer* server = FindServer();
    if (!server) return;
    // Earlier lockouts are put back before connections are followed, so a new session cannot start
    // with a clean count.
    m_sessions.RestoreLockouts();
    server->OnRemoteConnectionState.Connect(this, [this](Connection& connection, RemoteConnectionState state) {
        // Every state other than Started is treated as the end of the connection, and both the
        // sessions and the control helper then drop it.
        if (state == RemoteConnectionState::Started) return m_sessions.Begin(connection);
        m_sessions.End(connection);
        m_control.Forget(connection);
    });
}

void ServerCommandProcessor::StartSocketListener() {
    if (LaunchOptions::Current().server) {
        m_console.Open(LaunchOptions::Current().consoleSocket);
    } else {
        Log::Info("[CMD] Not in batch mode — socket command processor disabled (chat commands still work).");
    }
}

void ServerCommandProcessor::CloseSocket() {
    m_console.Close();
    Log::Info("[CMD] Command processor shut down.");
}

void ServerCommandProcessor::OnUpdate() {
    m_status.UpdateFrameStats();
    m_control.Update();
    m_console.Poll(std::bind_front(&ServerCommandProcessor::ProcessLine, this));
}

void ServerCommandProcessor::ProcessLine(const std::string& line, const CommandCall::Replier& reply) {
    if (IsBlank(line)) return;
    auto [word, args] = SplitCommand(line);
    try {
        // The null requester marks a console line. It skips DispatchChatCommand, so the console
        // needs no login, and commands about one's own character can tell that there is none.
        DispatchCommand(word, {std::move(args), reply, nullptr, m_commandPrefix});
    } catch (const std::exception& error) {
        // A command that throws is answered with its error and ends here, so it does not stop the
        // frame's other work.
        Log::Error("[CMD] Error processing command: {}", error.what());
        reply(fmt::format("ERROR: {}", error.what()));
    }
}

void ServerCommandProcessor::DispatchCommand(const std::string& word, const CommandCall& call) {
    const auto command = m_commands.find(word);
    if (command != m_commands.end()) return command->second(call);
    call.Reply("Unknown command: '{}'. Type 'help' for a list of commands.", word);
}

bool ServerCommandProcessor::TryProcessChatCommand(Connection& connection, const std::string& message) {
    const std::string line = Trim(message);
    if (!line.starts_with(m_commandPrefix)) return false;
    const std::string text = Trim(line.substr(m_commandPrefix.size()));
    // The prefix alone is not a command and stays ordinary chat. This also keeps blank text from
    // SplitCommand, which needs at least one word.
    if (text.empty()) return false;

    auto [word, args] = SplitCommand(text);
    const auto answer = std::make_shared<ChatAnswer>(connection);
    // The replier shares ownership of the answer, so a command may keep a copy after this method
    // has returned.
    const auto reply = [answer](const std::string& line) { answer->Add(line); };
    try {
        DispatchChatCommand(word, {std::move(args), reply, &connection, m_commandPrefix});
        answer->Send();
    } catch (const std::exception& error) {
        Log::Error("[CMD] Error processing command: {}", error.what());
    }
    // True even for an unknown command, a refused one or one that threw, so a line that may hold a
    // password is not shown to other players.
    return true;
}

void ServerCommandProcessor::DispatchChatCommand(const std::string& word, const CommandCall& call) {
    // These four come before the login check, since a player has to be able to log in without
    // being logged in. Any other word from such a player is dropped without a reply. The requester
    // can be dereferenced because the chat path always sets it.
    if (word == "login") return m_sessions.HandleLogin(call);
    if (word == "logout") return m_sessions.HandleLogout(call);
    if (word == "roll") return m_sessions.HandleRoll(call);
    if (word == "me") return ChatSessions::HandleMe(call);
    if (IsAuthenticated(*call.requester)) DispatchCommand(word, call);
}

} // namespace pimlet
