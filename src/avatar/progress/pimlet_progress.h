// An avatar's points. The owner earns and saves them, and reports each gain; the server keeps the total and feeds the
// leaderboard; every client derives the rank from it.
#pragma once

#include "avatar/progress/saved_progress.h"
#include "core/leaderboard/kept_pairs.h"
#include "core/rank.h"
#include "engine/net/remote_call.h"

namespace pimlet {

class NetworkedPimlet;
class PimletEffects;

class PimletProgress {
public:
    static constexpr std::string_view LEADERBOARD_ID_KEY = "LEADERBOARD_ID_KEY";
    static constexpr std::string_view LEADERBOARD_TOKEN_KEY = "LEADERBOARD_TOKEN_KEY";
    // Every pair kept for one server's identity, the one proven last first.
    static constexpr std::string_view LEADERBOARD_CLAIMS_KEY = "LEADERBOARD_CLAIMS_KEY";

    PimletProgress(NetworkedPimlet& avatar, PimletEffects& effects);

    // Avatars are pooled, so each life starts with this.
    void Reset();

    // On the owner.
    void StartAsOwner();
    void UpdatePassiveAchievementPoints(float deltaTime);
    void AddMiniGamePoints(int16_t points);
    void UnlockAchievement(AchievementId id);
    void SetAchievementsUnlocked(const std::vector<AchievementId>& ids, bool unlocked);
    void SetSavedProgress(int32_t playTimeSeconds, int32_t miniGamePoints);
    void SetDoubleJumpSuspended(bool suspended);
    const SavedProgress& Saved() const { return m_saved; }
    float PlayTimeSeconds() const { return m_saved.playTime + m_elapsedTime; }

    // On every client.
    void OnPointsChanged(int16_t points);
    void OnLeaderboardIdChanged(int16_t id);
    Rank CurrentRank() const { return m_currentRank; }

    TargetCall<std::string> RpcClient_SetLeaderboardToken;

private:
    // An entry's id and the token, or the proof, that claims it, and where they are kept.
    struct LeaderboardClaim {
        int16_t id = -1;
        std::string token;
        std::string idKey, tokenKey;
        // Where a pair under the identity was last used.
        std::string address;
    };

    LeaderboardClaim ChooseLeaderboardClaim();
    std::vector<KeptPair> LoadServerClaims() const;
    void RememberServerClaim(int16_t id, const std::string& token, bool proven);
    bool KeepsPairsByIdentity() const;
    std::string AddressSuffix() const;
    void AcceptInit(int16_t leaderboardId, const std::string& token, int16_t points);
    void AcceptPoints(int16_t additionalPoints);
    void SaveLeaderboardToken(const std::string& token);
    std::string LeaderboardKey(std::string_view key) const;
    int16_t SavedPoints() const;
    int16_t PointsFor(AchievementId id) const;
    bool AreAllStandardAchievementsUnlocked() const;
    void RefreshJumpMaxCount();
    void AnnounceRankUp(Rank previous, int16_t points);

    NetworkedPimlet& m_avatar;
    PimletEffects& m_effects;
    ServerCall<int16_t, std::string, int16_t> RpcServer_InitPlayer;
    ServerCall<int16_t> RpcServer_AddAchievementPoints;

    SavedProgress m_saved;
    float m_elapsedTime = 0;
    bool m_doubleJumpSuspended = false;
    bool m_serverInitDone = false;
    Rank m_currentRank = Rank::NONE;
    std::optional<Rank> m_joiningRank;
    bool m_initAchievementPoints = false;
    // On the owner, of a server that gives an identity: the pairs offered in order, and the token of the entry that
    // the server made for this connection, which becomes a pair once its id comes.
    std::vector<LeaderboardClaim> m_offered;
    std::optional<std::string> m_newToken;
    bool m_pairKept = false;
};

} // namespace pimlet
