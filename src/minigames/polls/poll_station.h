// A question with four answers. The server counts and saves the votes; a client remembers its own, and shows the
// results only once its player has voted.
#pragma once

#include <set>

#include "engine/audio/sound_event.h"
#include "engine/base/refusal_log.h"
#include "engine/net/net_component.h"
#include "engine/net/synced_list.h"
#include "engine/render/mesh.h"

namespace pimlet {

class Label;
class PollStationChoice;

class PollStation : public NetComponent {
public:
    static constexpr int CHOICE_COUNT = 4;
    static constexpr int POLLS_IN_TOWN = 4;

    struct VoteCount {
        int64_t total = 0;
        int32_t max = 0;
    };

    void Describe(Fields& fields) override;

    bool CanVote() const { return Object().IsActive() && !HasVoted() && IsClient(); }
    void VoteForChoice(const PollStationChoice& choice);
    VoteCount GetVoteCount() const;
    // Forgets the saved vote. The server's count keeps it.
    void DebugResetVote();

    ServerCall<int32_t> RpcServer_SendVoteForChoice{this, 0, From::AnyClient, &PollStation::CountVote};

private:
    static constexpr int NO_VOTE = -1;

    void OnStartServer() override;
    void OnStopServer() override;
    void OnStartClient() override;
    void OnStopClient() override;

    std::string ServerSaveKey() const { return m_pollKey + "_SERVER_LIST"; }
    // The leaderboard entries of those who have voted, so that a player is held to one vote across reconnections and
    // restarts.
    std::string VotersSaveKey() const { return m_pollKey + "_SERVER_VOTERS"; }
    void CountVote(Connection& voter, int32_t index);
    void OnRemoteConnectionState(Connection& connection, RemoteConnectionState state);
    // The entry whose pair the player has proven, or -1.
    static int16_t EntryOf(int clientId);
    bool RememberEntry(int16_t entry);
    void SaveVotes();

    bool HasVoted() const { return m_voteIndex != NO_VOTE; }
    void SetVoteIndex(int index);
    Routine UnlockAllPolls();
    void OnCountsChanged(SyncOperation, int, NetSide side);
    void UpdateDisplay();

    SyncedList<int32_t> m_voteCounts{this, 0, std::vector<int32_t>(CHOICE_COUNT)};

    std::string m_pollKey;
    SoundEvent m_voteSound;
    std::array<Ref<PollStationChoice>, CHOICE_COUNT> m_choices;
    Ref<Label> m_totalVoteCountText;
    float m_minBarScale = 0.1f;
    float m_maxBarScale = 1.2f;
    MeshPtr m_maxVotedBarMesh, m_otherBarMesh;

    int m_voteIndex = NO_VOTE;
    // On the server: the connections that have voted here, and the leaderboard entries of the players behind them. A
    // player's own client allows one vote, but the server does not take that on trust. It knows a player by the
    // leaderboard's pair when one has been proven, and otherwise by the connection alone.
    std::set<int> m_voterIds;
    std::set<int16_t> m_voterEntries;
    RefusalLog m_invalidVotes{LogLevel::Error};
};

} // namespace pimlet
