// The all-time leaderboard. The server keeps and saves it; a client gets a copy once, and then patches that from the
// avatars that it sees. An entry belongs to whoever holds the secret token that was handed out with its id.
#pragma once

#include <unordered_map>
#include <unordered_set>

#include "core/leaderboard/leaderboard_store.h"
#include "engine/net/net_component.h"

namespace pimlet {

class NetworkedPimlet;

class LeaderboardManager : public NetComponent {
public:
    using LeaderboardData = pimlet::LeaderboardData;

    struct CompleteLeaderboardData {
        LeaderboardData Data;
        bool Connected = false;
    };

    static constexpr int16_t LEADERBOARD_MIN_POINTS = 100;

    // Null outside the main scene.
    static LeaderboardManager* Instance();
    // On a client, the identity of the server that it plays on: empty in an offline game, until the server has told
    // it, and for a server from before servers had one.
    static const std::string& ServerIdOnClient();
    // With it, the challenge that this connection's proof of its entry answers.
    static const std::string& ChallengeOnClient();
    // And how many pairs its proof may offer: one for a server from before offers of several.
    static size_t PairsReadOnClient();

    // On the server, with an entry's id and its player's name, whenever that is set. Houses show their owners' names.
    Signal<int16_t, const std::string&> OnOwnerNameChanged_Server;
    // On a client, when its copy has arrived. The board in the square starts from it.
    Signal<> OnListReceived;

    void Describe(Fields& fields) override;

    // On the server. A proof counts only from the connection whose challenge it answers.
    bool IsEntryOwnedBy(int16_t leaderboardId, std::string_view token, int clientId = -1) const;
    // The entry that an offer of one pair or several proves, or -1.
    int16_t ClaimedEntry(int16_t leaderboardId, std::string_view offer, int clientId) const;
    // When the stored identity could not be read: keeps it aside and saves the new one, under which returning
    // players get new entries. Says what it did.
    std::string AcceptNewIdentity();
    void TrySetPointsForPlayer_Server(NetworkedPimlet& pimlet);
    void TryUpdateLeaderboardUsername(int16_t leaderboardId, const std::string& userName);
    void SaveNow();

    // On a client. Both lists have the highest points first.
    bool HasList() const { return m_initClient; }
    void TrySetPointsForPlayer_Client(const NetworkedPimlet& pimlet);
    void GetConnectedOnlyLeaderboard(std::vector<CompleteLeaderboardData>& rows) const;
    void GetAllTimeLeaderboard(std::vector<CompleteLeaderboardData>& rows) const;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnStartServer() override;
    void OnStopServer() override;
    void OnStartClient() override;
    void OnStopClient() override;

    void AddEntryFor(NetworkedPimlet& pimlet);
    bool AdmitsNewEntry(const NetworkedPimlet& pimlet);
    Routine AskSyncSoon();
    void OnAskSync(Connection& sender);
    void OnAnswerSync(LeaderboardDataList entries);

    ServerCall<> RpcServer_AskSync{this, 0, From::AnyClient, &LeaderboardManager::OnAskSync};
    TargetCall<LeaderboardDataList> RpcClient_AnswerSync{this, 1, &LeaderboardManager::OnAnswerSync};

    float m_saveDelay = 30;

    LeaderboardStore m_store;
    std::unordered_set<int> m_syncedConnections;
    // The challenge given to each connection with the server's identity.
    std::unordered_map<int, std::string> m_challenges;
    // Connections told once that their entry has to wait, with the network that they wait on.
    std::unordered_map<int, std::string> m_waiting;
    double m_elapsedTime = 0;
    // These do not wait for the delay. All that one frame brings share a write.
    bool m_hasNewEntries = false;

    // Apart from the store even on a host, where an answer would otherwise replace entries made since it was sent.
    std::vector<LeaderboardData> m_clientCopy;
    bool m_initClient = false;
};

} // namespace pimlet
