// Runs administration commands on the server. They come from the console socket of a dedicated server, and from the
// chat of players who have logged in. Each group of commands is in commands/; docs/hosting.md is the operator's guide.
#pragma once

#include <map>

#include "chat/admin/chat_sessions.h"
#include "chat/admin/commands/server_control.h"
#include "chat/admin/commands/server_status.h"
#include "chat/admin/commands/teleport_commands.h"
#include "chat/admin/console_socket.h"
#include "engine/scene/component.h"

namespace pimlet {

class ServerCommandProcessor : public Component {
public:
    // Null outside the main scene.
    static ServerCommandProcessor* Instance();
    // On a client.
    static bool IsLocalPlayerAdmin();
    static void SendChatReply(const Connection& connection, const std::string& text);

    void Describe(Fields& fields) override;

    // Adds or replaces a command. An activity calls it from OnStart or later, with a name in lower case.
    void RegisterCommand(const std::string& name, CommandHandler handler) { m_commands[name] = std::move(handler); }

    // A line from the console.
    void ProcessLine(const std::string& line, const CommandCall::Replier& reply);
    // True when the line was a command, and so must not be shown to anybody.
    bool TryProcessChatCommand(Connection& connection, const std::string& message);
    bool IsAuthenticated(const Connection& connection) const { return m_sessions.IsAuthenticated(connection); }
    void StopOnSignal(std::string_view signalName) { m_control.StopOnSignal(signalName); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override { CloseSocket(); }

    void RegisterCommands();
    void FollowConnections();
    void StartSocketListener();
    void CloseSocket();
    void DispatchCommand(const std::string& word, const CommandCall& call);
    void DispatchChatCommand(const std::string& word, const CommandCall& call);

    std::string m_commandPrefix = "/";
    std::map<std::string, CommandHandler> m_commands;
    ConsoleSocket m_console;
    ChatSessions m_sessions;
    TeleportCommands m_teleports;
    ServerControl m_control;
    ServerStatus m_status;
};

} // namespace pimlet
