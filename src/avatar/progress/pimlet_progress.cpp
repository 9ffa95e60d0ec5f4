#include "avatar/progress/pimlet_progress.h"

#include "avatar/look/skin_manager.h"
#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/progress/achievement_seen_tracker.h"
#include "chat/ui_chat_log.h"
#include "core/game_manager.h"
#include "core/leaderboard/leaderboard_manager.h"
#include "core/leaderboard/leaderboard_store.h"
#include "core/progress_manager.h"
#include "core/saves/save_utils.h"
#include "engine/net/network_manager.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

const AchievementDataList& Achievements() {
    return GameManager::Instance()->AchievementDataList();
}
const ProgressManager& Ranks() {
    return *ProgressManager::Instance();
}

template <class... Args>
void Tell(std::string_view key, const Args&... args) {
    UIChatLog::Post(L10n::Format(L10n::UI, key, args...));
}

std::string GetNewlyUnlockedSkinNames(Rank previous, Rank current) {
    std::vector<std::string> names;
    if (const PimletSkinDatabase* skins = SkinManager::Database()) {
        for (const PimletSkinData& skin : skins->Skins()) {
            if (skin.IsUnlocked(current) && !skin.IsUnlocked(previous)) names.push_back(skin.DisplayName());
        }
    }
    return Join(names, ", ");
}

} // namespace

PimletProgress::PimletProgress(NetworkedPimlet& avatar, PimletEffects& effects)
    : RpcClient_SetLeaderboardToken(&avatar, 1, this, &PimletProgress::SaveLeaderboardToken),
      m_avatar(avatar),
      m_effects(effects),
      RpcServer_InitPlayer(&avatar, 11, From::Owner, this, &PimletProgress::AcceptInit),
      RpcServer_AddAchievementPoints(&avatar, 12, From::Owner, this, &PimletProgress::AcceptPoints) {}

void PimletProgress::Reset() {
    m_saved = {};
    m_elapsedTime = 0;
    m_doubleJumpSuspended = false;
    m_serverInitDone = false;
    m_currentRank = Rank::NONE;
    m_joiningRank.reset();
    m_initAchievementPoints = false;
    m_offered.clear();
    m_newToken.reset();
    m_pairKept = false;
}

void PimletProgress::StartAsOwner() {
    if (!SaveUtils::KeyExists(SavedProgress::PLAY_TIME_KEY)) SaveUtils::Save(SavedProgress::PLAY_TIME_KEY, 0.0f);
    m_saved = SavedProgress::Load();
    m_joiningRank = Ranks().GetRank(SavedPoints());
    RefreshJumpMaxCount();
    AchievementSeenTracker::Init(m_saved.unlocked);
    const LeaderboardClaim claim = ChooseLeaderboardClaim();
    RpcServer_InitPlayer(claim.id, claim.token, SavedPoints());
}

// A player keeps entries for each server under the identity that the server gives. Anybody may claim an identity,
// so the token itself is never sent where one was given, only a proof that answers this connection's challenge and
// that only a server holding the token's hash can check. Two servers started from one copied folder share an
// identity, and a hostile server may claim another's, so a visit elsewhere must never cost the player a pair: a new
// entry adds one, and all are offered, those last used at this address first, then the one proven last, with the pairs
// from before (kept by the address as typed, or under no server at all) after them. Those are never deleted, so that
// an older game on the same folder still finds its own. A server that reads a single proof gets only the first, which
// is the one it gave when it stands at an address of its own. A server that gives no identity is from before, and is
// offered only the pair kept for its address.
PimletProgress::LeaderboardClaim PimletProgress::ChooseLeaderboardClaim() {
    m_offered.clear();
    m_newToken.reset();
    m_pairKept = false;
    const auto load = [](std::string_view idKey, std::string_view tokenKey) -> std::optional<LeaderboardClaim> {
        const auto token = SaveUtils::LoadOr(tokenKey, std::string());
        if (token.empty()) return std::nullopt;
        return LeaderboardClaim{SaveUtils::LoadOr<int16_t>(idKey, -1), token, std::string(idKey),
                                std::string(tokenKey)};
    };

    if (!KeepsPairsByIdentity()) {
        return load(LeaderboardKey(LEADERBOARD_ID_KEY), LeaderboardKey(LEADERBOARD_TOKEN_KEY))
            .value_or(LeaderboardClaim{});
    }
    const auto offer = [&](LeaderboardClaim claim) {
        const bool known =
            std::ranges::any_of(m_offered, [&](const auto& offered) { return offered.token == claim.token; });
        if (claim.id >= 0 && !claim.token.empty() && !known && m_offered.size() < LeaderboardStore::MAX_OFFERED)
            m_offered.push_back(std::move(claim));
    };
    std::vector<KeptPair> kept = LoadServerClaims();
    OrderForAddress(kept, AddressSuffix());
    for (const KeptPair& pair : kept) offer({pair.Id, pair.Token, {}, {}, pair.Address});
    for (const std::string& suffix : {AddressSuffix(), std::string()}) {
        if (auto legacy = load(std::string(LEADERBOARD_ID_KEY) + suffix, std::string(LEADERBOARD_TOKEN_KEY) + suffix))
            offer(std::move(*legacy));
    }
    // An offer of several would prove nothing there, and the server would make the player a new entry each time.
    if (m_offered.size() > LeaderboardManager::PairsReadOnClient())
        m_offered.resize(LeaderboardManager::PairsReadOnClient());

    std::vector<LeaderboardStore::Claim> claims;
    for (const LeaderboardClaim& claim : m_offered) claims.push_back({claim.id, claim.token});
    auto [id, proofs] = LeaderboardStore::OfferOf(claims, LeaderboardManager::ServerIdOnClient(),
                                                  LeaderboardManager::ChallengeOnClient());
    return {id, std::move(proofs)};
}

// The single pair under the identity is what the game before this one kept, and may have been written by it since.
std::vector<KeptPair> PimletProgress::LoadServerClaims() const {
    auto claims = SaveUtils::LoadOr(LeaderboardKey(LEADERBOARD_CLAIMS_KEY), std::vector<KeptPair>{});
    const KeptPair single{SaveUtils::LoadOr<int16_t>(LeaderboardKey(LEADERBOARD_ID_KEY), -1),
                          SaveUtils::LoadOr(LeaderboardKey(LEADERBOARD_TOKEN_KEY), std::string())};
    if (!single.Token.empty() && std::ranges::find(claims, single.Token, &KeptPair::Token) == claims.end()) {
        claims.insert(claims.begin(), single);
    }
    return claims;
}

// Goes first, and the single pair becomes it.
void PimletProgress::RememberServerClaim(int16_t id, const std::string& token, bool proven) {
    std::vector<KeptPair> claims = LoadServerClaims();
    KeepPair(claims, {id, token, AddressSuffix()}, proven, LeaderboardStore::MAX_OFFERED);
    SaveUtils::Save(LeaderboardKey(LEADERBOARD_CLAIMS_KEY), claims);
    SaveUtils::Save(LeaderboardKey(LEADERBOARD_ID_KEY), id);
    SaveUtils::Save(LeaderboardKey(LEADERBOARD_TOKEN_KEY), token);
}

void PimletProgress::UpdatePassiveAchievementPoints(float deltaTime) {
    m_elapsedTime += deltaTime;
    if (m_elapsedTime <= SavedProgress::SECONDS_PER_POINT) return;
    RpcServer_AddAchievementPoints(1);
    m_elapsedTime -= SavedProgress::SECONDS_PER_POINT;
    m_saved.playTime += SavedProgress::SECONDS_PER_POINT;
    SaveUtils::Save(SavedProgress::PLAY_TIME_KEY, m_saved.playTime);
}

void PimletProgress::AddMiniGamePoints(int16_t points) {
    if (!m_avatar.IsOwner() || points <= 0) return;
    m_saved.miniGamePoints = ProgressManager::ClampPoints(int64_t{m_saved.miniGamePoints} + points);
    SaveUtils::Save(SavedProgress::MINIGAME_POINTS_KEY, m_saved.miniGamePoints);
    RpcServer_AddAchievementPoints(points);
}

void PimletProgress::SetSavedProgress(int32_t playTimeSeconds, int32_t miniGamePoints) {
    if (!m_avatar.IsOwner()) return;
    const int16_t before = SavedPoints();
    if (playTimeSeconds >= 0) {
        m_elapsedTime = 0;
        m_saved.playTime = static_cast<float>(playTimeSeconds);
        SaveUtils::Save(SavedProgress::PLAY_TIME_KEY, m_saved.playTime);
    }
    if (miniGamePoints >= 0) {
        m_saved.miniGamePoints = ProgressManager::ClampPoints(miniGamePoints);
        SaveUtils::Save(SavedProgress::MINIGAME_POINTS_KEY, m_saved.miniGamePoints);
    }
    if (SavedPoints() != before) RpcServer_AddAchievementPoints(SavedPoints() - before);
}

void PimletProgress::UnlockAchievement(AchievementId id) {
    if (!m_avatar.IsOwner() || id <= AchievementId::NONE || m_saved.IsUnlocked(id)) return;
    if (!m_saved.HasFlag(id)) {
        const std::string name =
            EnumName(id).empty() ? std::to_string(static_cast<int>(id)) : std::string(EnumName(id));
        return Log::Error("invalid achievement id {} for count {}", name, m_saved.unlocked.size());
    }

    const bool hadAll = AreAllStandardAchievementsUnlocked();
    m_saved.unlocked[static_cast<size_t>(id)] = true;
    SaveUtils::Save(SavedProgress::UNLOCK_ACHIEVEMENT_KEY, m_saved.unlocked);
    m_effects.PlayAchievement();
    if (const AchievementData* data = Achievements().Find(id)) {
        RpcServer_AddAchievementPoints(PointsFor(id));
        if (UIManager::IsInstanced()) {
            UIManager::Instance()->OpenAchievementNotification(
                [data = *data] {
                    return ToastText{data.DisplayTitle(), data.DisplayDescription()};
                },
                data->Rank);
        }
        if (data->Hidden) Tell("achievements.secret_unlocked");
    }
    if (!hadAll && AreAllStandardAchievementsUnlocked()) {
        RefreshJumpMaxCount();
        // The secret ones do not count for the jump, and may still be to find.
        const bool hasSecretsLeft = !m_saved.AreAllAchievementsUnlocked(Achievements());
        Tell(hasSecretsLeft ? "achievements.standard_unlocked" : "achievements.all_unlocked");
    }
    m_avatar.OnAchievementUnlocked(id);
    AchievementSeenTracker::NotifyUnlocksChanged(m_saved.unlocked);
}

// An administrator's doing. A single unlock is celebrated like any other; a batch passes quietly.
void PimletProgress::SetAchievementsUnlocked(const std::vector<AchievementId>& ids, bool unlocked) {
    if (!m_avatar.IsOwner()) return;
    if (unlocked && ids.size() == 1) return UnlockAchievement(ids.front());

    const bool hadAll = AreAllStandardAchievementsUnlocked();
    std::vector<AchievementId> changed;
    int16_t points = 0;
    for (AchievementId id : ids) {
        if (!m_saved.HasFlag(id) || m_saved.IsUnlocked(id) == unlocked) continue;
        m_saved.unlocked[static_cast<size_t>(id)] = unlocked;
        changed.push_back(id);
        points += unlocked ? PointsFor(id) : -PointsFor(id);
    }
    if (changed.empty()) return;

    SaveUtils::Save(SavedProgress::UNLOCK_ACHIEVEMENT_KEY, m_saved.unlocked);
    if (points != 0) RpcServer_AddAchievementPoints(points);
    Tell(unlocked ? "achievements.admin_unlocked" : "achievements.admin_relocked", changed.size());
    RefreshJumpMaxCount();
    if (!hadAll && AreAllStandardAchievementsUnlocked()) Tell("achievements.double_jump");
    if (unlocked) {
        for (AchievementId id : changed) m_avatar.OnAchievementUnlocked(id);
    }
    AchievementSeenTracker::NotifyUnlocksChanged(m_saved.unlocked);
}

void PimletProgress::SetDoubleJumpSuspended(bool suspended) {
    m_doubleJumpSuspended = suspended;
    RefreshJumpMaxCount();
}

void PimletProgress::RefreshJumpMaxCount() {
    m_avatar.Character().Tuning.jumpMaxCount = !m_doubleJumpSuspended && AreAllStandardAchievementsUnlocked() ? 2 : 1;
}

// An avatar spawns with 0 points and gets those it already had a moment later, which is no rank-up. The owner knows
// what rank they give; for anybody else, they are the first points that arrive.
void PimletProgress::OnPointsChanged(int16_t points) {
    const Rank rank = Ranks().GetRank(points);
    const Rank previous = m_initAchievementPoints ? m_currentRank : m_joiningRank.value_or(rank);
    m_initAchievementPoints |= points > 0;
    if (std::exchange(m_currentRank, rank) != rank) m_avatar.RankChanged(rank);
    if (rank > previous) AnnounceRankUp(previous, points);
    if (auto* leaderboard = LeaderboardManager::Instance()) leaderboard->TrySetPointsForPlayer_Client(m_avatar);
}

void PimletProgress::AnnounceRankUp(Rank previous, int16_t points) {
    const Rank rank = m_currentRank;
    if (!m_avatar.IsOwner()) {
        if (rank == Rank::DIAMOND) Tell("rank.reached_other", m_avatar.UserName(), ProgressManager::GetRankName(rank));
        return;
    }
    if (UIManager::IsInstanced()) {
        UIManager::Instance()->OpenRankUpNotification(Ranks().RowOf(rank), points,
                                                      [this, avatar = Ref(&m_avatar), rank] {
                                                          if (avatar) m_effects.PlayRankUpFx(rank);
                                                      });
    }
    Tell("rank.reached_self", ProgressManager::GetRankName(rank));
    if (const std::string skins = GetNewlyUnlockedSkinNames(previous, rank); !skins.empty())
        Tell("skin.unlocked", skins);
}

void PimletProgress::OnLeaderboardIdChanged(int16_t id) {
    // Every avatar spawns with -1, which must not replace the id that the player is about to prove.
    if (m_avatar.IsOwner() && id >= 0) {
        if (!KeepsPairsByIdentity()) {
            SaveUtils::Save(LeaderboardKey(LEADERBOARD_ID_KEY), id);
        } else if (m_newToken) {
            // A new entry's token comes before its id. One connection adds or credits one pair at most.
            if (!std::exchange(m_pairKept, true)) RememberServerClaim(id, *m_newToken, false);
        } else if (const auto proven = std::ranges::find(m_offered, id, &LeaderboardClaim::id);
                   proven != m_offered.end() && !std::exchange(m_pairKept, true)) {
            // Two servers of one identity may each have given the player an entry with the same id, and the answer
            // does not say which pair held: the one tried first, if it was last used here, and otherwise none, since
            // crediting the wrong one would offer it first where it fails.
            if (proven->address == AddressSuffix() || std::ranges::count(m_offered, id, &LeaderboardClaim::id) == 1) {
                if (!proven->idKey.empty()) {
                    Log::Info("[Leaderboard] Entry {} from before is now kept for server {} too", id,
                              LeaderboardManager::ServerIdOnClient());
                }
                RememberServerClaim(id, proven->token, true);
            }
        }
    }
    if (auto* leaderboard = LeaderboardManager::Instance()) leaderboard->TrySetPointsForPlayer_Client(m_avatar);
}

void PimletProgress::SaveLeaderboardToken(const std::string& token) {
    if (!KeepsPairsByIdentity()) return SaveUtils::Save(LeaderboardKey(LEADERBOARD_TOKEN_KEY), token);
    m_newToken = token;
}

// Every server has a leaderboard of its own, and so has the offline game: the entry on one must not take the place of
// the entry on another. A server is known by its identity, whatever address or transport leads to it.
std::string PimletProgress::LeaderboardKey(std::string_view key) const {
    if (m_avatar.Network().IsHost()) return std::string(key).append("_OFFLINE");
    const std::string& serverId = LeaderboardManager::ServerIdOnClient();
    return serverId.empty() ? std::string(key).append(AddressSuffix()) : fmt::format("{}#{}", key, serverId);
}

// The offline game and a server from before keep a single pair, which a new token replaces.
bool PimletProgress::KeepsPairsByIdentity() const {
    return !m_avatar.Network().IsHost() && !LeaderboardManager::ServerIdOnClient().empty();
}

std::string PimletProgress::AddressSuffix() const {
    const std::optional<NetAddress>& server = m_avatar.Network().Settings().connect;
    return server ? "@" + server->ToString() : std::string();
}

void PimletProgress::AcceptInit(int16_t leaderboardId, const std::string& token, int16_t points) {
    if (std::exchange(m_serverInitDone, true)) {
        return Log::Warning("[Leaderboard] Ignored repeated InitPlayer from client {}", m_avatar.OwnerId());
    }
    LeaderboardManager* leaderboard = LeaderboardManager::Instance();
    m_avatar.m_leaderboardId = leaderboard ? leaderboard->ClaimedEntry(leaderboardId, token, m_avatar.OwnerId()) : -1;
    m_avatar.m_achievementPoints = ProgressManager::ClampPoints(points);
    if (!leaderboard) return;
    if (!m_avatar.UserName().empty()) {
        leaderboard->TryUpdateLeaderboardUsername(m_avatar.LeaderboardId(), m_avatar.UserName());
    }
    leaderboard->TrySetPointsForPlayer_Server(m_avatar);
}

void PimletProgress::AcceptPoints(int16_t additionalPoints) {
    m_avatar.m_achievementPoints = ProgressManager::ClampPoints(m_avatar.AchievementPoints() + additionalPoints);
    if (auto* leaderboard = LeaderboardManager::Instance()) leaderboard->TrySetPointsForPlayer_Server(m_avatar);
}

int16_t PimletProgress::SavedPoints() const {
    return m_saved.ComputeSavedPoints(Achievements(), Ranks());
}

int16_t PimletProgress::PointsFor(AchievementId id) const {
    const AchievementData* data = Achievements().Find(id);
    return data ? Ranks().AchievementPointsFor(data->Rank) : 0;
}

bool PimletProgress::AreAllStandardAchievementsUnlocked() const {
    return m_saved.AreAllStandardAchievementsUnlocked(Achievements());
}

} // namespace pimlet
