// The scene's one networked chat component. The server cleans, limits and relays what players say, and sends its own
// notices through it; each client turns what arrives into speech bubbles and lines of the chat log.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "chat/chat_text.h"
#include "chat/rate_limit_state.h"
#include "engine/base/refusal_log.h"
#include "engine/net/net_component.h"

namespace pimlet {

class NetworkedPimlet;
struct EmoteData;

class ChatManager : public NetComponent, public ChatText {
public:
    // A system message that starts with this is shown as an announcement.
    static constexpr std::string_view ANNOUNCEMENT_TAG = "<link=\"announcement\"></link>";
    static constexpr std::string_view RESTART_NOW_KEY = "system.server_restart";
    static constexpr std::string_view CONNECTION_MESSAGE_KEY = "SERVER_CONNECTION_MESSAGE";

    // Null outside the main scene.
    static ChatManager* Instance();

    // On every client, when a known avatar's emote reaches its line.
    static Signal<const EmoteData&, NetworkedPimlet&>& OnEmoteLine();

    static bool IsTypingInTextField();
    static void DisplaySystemMessage(std::string_view message);

    void Describe(Fields& fields) override;

    float GetMessageDisplayDuration(std::string_view message) const;
    bool IsPlayerCountLowForJoinLeaveMessages() const;

    // From a client.
    ServerCall<int32_t> RpcServer_SendEmoteMessage{this, 0, From::AnyClient, &ChatManager::RelayEmote};
    ServerCall<std::string> RpcServer_SendMessage{this, 1, From::AnyClient, &ChatManager::RelayMessage};

    // What the server last said, until the connection ends.
    bool IsLocalPlayerAdmin() const { return m_isLocalPlayerAdmin; }

    // From the server. Without a target, a system message goes to everyone.
    void RpcClient_SendSystemMessage(const Connection* target, const std::string& message);
    TargetCall<std::string> RpcClient_SendSystemMessageTo{this, 5, &ChatManager::ShowSystemMessage};
    ObserversCall<std::string> RpcClient_SendLocalizedSystemMessage{this, 6, To::Everyone, &ChatManager::ShowLocalized};
    TargetCall<bool> RpcClient_SetAdminStatus{this, 7, &ChatManager::SetAdminStatus};

    void SendMessageToClients(const std::string& message, int clientId);
    void SendBotMessage_Server(const std::string& message, int botClientId);
    void SendBotEmoteMessage_Server(int emoteIndex, int botClientId);
    void SendRoll_Server(int clientId, int result, int max);
    void SendAction_Server(int clientId, const std::string& action);

    // The message of the day, which is saved as soon as it is set.
    const std::string& GetConnectionMessage() const { return m_connectionMessage; }
    void SetConnectionMessage(std::string message);
    void SendConnectionMessageTo(const Connection& connection);

    // The server offers it every clean line that passed the rate limit. True takes the line out of the chat.
    std::function<bool(Connection& sender, const std::string& line)> CommandHandler;

private:
    void OnCreate() override;
    void OnUpdate() override;

    // chat_manager_server.cpp
    void OnStartServer() override;
    void OnStopServer() override;
    bool TryConsumeRateLimit(const Connection& sender);
    void RelayMessage(Connection& sender, const std::string& message);
    void RelayEmote(Connection& sender, int emoteIndex);

    // chat_manager_client.cpp
    void OnStartClient() override;
    void OnStopClient() override;
    void ShowMessage(const std::string& message, int authorClientId);
    void ShowEmote(int emoteIndex, int authorClientId);
    void ShowRoll(int clientId, int result, int max);
    void ShowAction(int clientId, const std::string& action);
    void ShowSystemMessage(const std::string& message) { DisplaySystemMessage(message); }
    void ShowLocalized(const std::string& key);
    void ShowConnectionMessage(const std::string& message);
    void SetAdminStatus(bool isAdmin) { m_isLocalPlayerAdmin = isAdmin; }
    void AnnounceJoinLeave(const NetworkedPimlet& pimlet, std::string_view key, const std::string& userName) const;
    bool ShouldAnnounceJoinLeave(const NetworkedPimlet& pimlet) const;
    void TryBump(const NetworkedPimlet& author) const;

    ObserversCall<int32_t, int32_t, int32_t> RpcClient_ShowRoll{this, 2, To::Everyone, &ChatManager::ShowRoll};
    TargetCall<std::string> RpcClient_SendSystemMessageToOne{this, 3, &ChatManager::ShowSystemMessage};
    ObserversCall<std::string> RpcClient_SendSystemMessageToAll{this, 4, To::Everyone, &ChatManager::ShowSystemMessage};
    TargetCall<std::string> RpcClient_ReceiveConnectionMessage{this, 8, &ChatManager::ShowConnectionMessage};
    ObserversCall<std::string, int32_t> RpcClient_SendMessageToEveryone{this, 9, To::Everyone,
                                                                        &ChatManager::ShowMessage};
    ObserversCall<int32_t, int32_t> RpcClient_SendEmoteMessageToEveryone{this, 10, To::Everyone,
                                                                         &ChatManager::ShowEmote};
    ObserversCall<int32_t, std::string> RpcClient_ShowAction{this, 11, To::Everyone, &ChatManager::ShowAction};

    float m_maxSqDistanceBump = 1.4f;
    float m_maxSqDistanceChatLog = 1000;
    float m_maxSqDistanceJoinLeave = 1000;
    int m_maxPlayerCountJoinLeaveMessages = 10;
    float m_messageDisplayMinDuration = 4;
    float m_messageDisplayDurationPerCharacter = 0.112f;

    std::unordered_map<int, RateLimitState> m_rateLimits;
    RefusalLog m_invalidEmotes{LogLevel::Error};
    std::string m_connectionMessage;
    bool m_isLocalPlayerAdmin = false;
};

} // namespace pimlet
