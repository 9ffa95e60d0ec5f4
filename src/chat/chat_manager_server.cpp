#include "avatar/networked_pimlet.h"
#include "chat/chat_manager.h"
#include "core/saves/save_utils.h"
#include "engine/base/text.h"
#include "engine/net/net_server.h"
#include "engine/net/network_manager.h"

namespace pimlet {
namespace {

// In rich text, two backslashes show as one.
std::string EscapeBackslashes(std::string_view text) {
    return ReplaceAll(text, "\\", "\\\\");
}

} // namespace

void ChatManager::OnStartServer() {
    Network().Server().OnRemoteConnectionState.Connect(this, [this](Connection& client, RemoteConnectionState state) {
        if (state == RemoteConnectionState::Stopped) m_rateLimits.erase(client.ClientId());
    });
    // One saved before it had a limit keeps to the limit too.
    m_connectionMessage =
        ShortenUtf16(SaveUtils::LoadOr<std::string>(CONNECTION_MESSAGE_KEY, ""), ChatText::MAX_ANNOUNCEMENT_LENGTH);
}

void ChatManager::OnStopServer() {
    Network().Server().OnRemoteConnectionState.Disconnect(this);
    m_rateLimits.clear();
}

bool ChatManager::TryConsumeRateLimit(const Connection& sender) {
    return m_rateLimits[sender.ClientId()].TryConsume(Clock::UnscaledTime());
}

void ChatManager::RelayMessage(Connection& sender, const std::string& message) {
    if (!TryConsumeRateLimit(sender)) return;
    const std::string line = Trim(TruncateUtf16(SanitizeMessage(message), MAX_MESSAGE_LENGTH));
    if (line.empty() || (CommandHandler && CommandHandler(sender, line))) return;
    if (NetworkedPimlet::Find(sender.ClientId())) SendMessageToClients(EscapeBackslashes(line), sender.ClientId());
}

void ChatManager::RelayEmote(Connection& sender, int emoteIndex) {
    if (NetworkedPimlet::Find(sender.ClientId())) RpcClient_SendEmoteMessageToEveryone(emoteIndex, sender.ClientId());
}

void ChatManager::SendMessageToClients(const std::string& message, int clientId) {
    if (!RequireServer()) return;
    if (const NetworkedPimlet* author = NetworkedPimlet::Find(clientId)) {
        Log::Info("[Chat] {}({}): {}", author->UserName(), clientId, message);
    }
    RpcClient_SendMessageToEveryone(message, clientId);
}

void ChatManager::SendBotMessage_Server(const std::string& message, int botClientId) {
    if (RequireServer()) RpcClient_SendMessageToEveryone(message, botClientId);
}

void ChatManager::SendBotEmoteMessage_Server(int emoteIndex, int botClientId) {
    if (RequireServer()) RpcClient_SendEmoteMessageToEveryone(emoteIndex, botClientId);
}

void ChatManager::SendRoll_Server(int clientId, int result, int max) {
    if (!RequireServer()) return;
    if (const NetworkedPimlet* roller = NetworkedPimlet::Find(clientId)) {
        Log::Info("[Chat] {}({}) rolls {} (1-{})", roller->UserName(), clientId, result, max);
    }
    RpcClient_ShowRoll(clientId, result, max);
}

void ChatManager::SendAction_Server(int clientId, const std::string& action) {
    if (!RequireServer()) return;
    if (const NetworkedPimlet* actor = NetworkedPimlet::Find(clientId)) {
        Log::Info("[Chat] * {}({}) {}", actor->UserName(), clientId, action);
    }
    RpcClient_ShowAction(clientId, EscapeBackslashes(action));
}

void ChatManager::RpcClient_SendSystemMessage(const Connection* target, const std::string& message) {
    if (target) return RpcClient_SendSystemMessageToOne(*target, message);
    RpcClient_SendSystemMessageToAll(message);
}

void ChatManager::SetConnectionMessage(std::string message) {
    if (!RequireServer()) return;
    m_connectionMessage = ShortenUtf16(message, ChatText::MAX_ANNOUNCEMENT_LENGTH);
    SaveUtils::Save(CONNECTION_MESSAGE_KEY, m_connectionMessage);
}

void ChatManager::SendConnectionMessageTo(const Connection& connection) {
    if (!RequireServer() || m_connectionMessage.empty()) return;
    RpcClient_ReceiveConnectionMessage(connection, m_connectionMessage);
}

} // namespace pimlet
