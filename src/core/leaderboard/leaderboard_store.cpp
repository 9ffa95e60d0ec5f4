#include "core/leaderboard/leaderboard_store.h"

#include "core/saves/save_utils.h"
#include "engine/base/clock.h"
#include "engine/base/crypto.h"
#include "engine/base/log.h"

namespace pimlet {
namespace {

constexpr size_t TOKEN_BYTES = 16;

std::string HashOf(std::string_view token) {
    return ToHex(Sha256(token));
}

// An empty list stands in for one that is absent or cannot be read.
template <class T>
std::vector<T> LoadList(std::string_view key, bool& failed) {
    if (!SaveUtils::KeyExists(key)) return {};
    auto list = SaveUtils::File().TryLoad<std::vector<T>>(key);
    failed |= !list;
    return std::move(list).value_or(std::vector<T>{});
}

} // namespace

std::string LeaderboardStore::NewToken() {
    return ToHex(SecureRandomBytes(TOKEN_BYTES));
}

namespace {

std::string ProofOfHash(std::string_view hash, std::string_view serverId, std::string_view challenge) {
    return std::string(LeaderboardStore::PROOF_PREFIX) +
           ToHex(HmacSha256(hash, std::string(serverId).append(challenge)));
}

} // namespace

std::string LeaderboardStore::ProofOf(std::string_view token, std::string_view serverId, std::string_view challenge) {
    return ProofOfHash(HashOf(token), serverId, challenge);
}

bool LeaderboardStore::IsServerId(std::string_view text) {
    return text.size() == 2 * TOKEN_BYTES && text.find_first_not_of("0123456789abcdef") == text.npos;
}

void LeaderboardStore::LoadServerId() {
    const auto stored = SaveUtils::LoadOr(SERVER_ID_KEY, std::string());
    if (IsServerId(stored)) {
        m_serverId = stored;
        return;
    }
    m_serverId = NewToken();
    if (!SaveUtils::File().Save(SERVER_ID_KEY, m_serverId)) {
        Log::Warning(
            "[Leaderboard] The server's identity could not be saved: clients will take it for a new server "
            "after a restart");
    }
}

void LeaderboardStore::Load() {
    bool failed = false;
    m_dataPerLeaderboardId = LoadList<LeaderboardData>(LEADERBOARD_DATA_KEY, failed);
    m_tokensPerLeaderboardId = LoadList<std::string>(LEADERBOARD_TOKENS_KEY, failed);
    m_admission.Restore(LoadList<EntryAdmission::StoredAddress>(LEADERBOARD_ADMISSION_KEY, failed));
    m_changesToSave = false;
    if (failed && !SaveUtils::ReadFailed()) {
        Log::Error("[Leaderboard] The stored leaderboard is damaged: {}. Copy: {}", SaveUtils::SaveFilePath(),
                   SaveUtils::File().CopyAside(".corrupt-"));
    }

    // An entry whose token is lost gets one that nobody holds.
    std::vector<std::string>& tokens = m_tokensPerLeaderboardId;
    while (tokens.size() < m_dataPerLeaderboardId.size()) tokens.push_back(HashOf(NewToken()));
    tokens.resize(m_dataPerLeaderboardId.size());
    LoadServerId();
}

bool LeaderboardStore::HasChangesToSave() {
    m_changesToSave |= SaveUtils::File().TakeFailedSave(LEADERBOARD_DATA_KEY);
    return m_changesToSave;
}

void LeaderboardStore::Save() {
    SaveUtils::File().FinishSaving();
    StartSaving();
    SaveUtils::File().FinishSaving();
}

void LeaderboardStore::StartSaving() {
    if (!HasChangesToSave()) return;
    m_changesToSave = false;
    SaveUtils::File().SaveInBackground({{LEADERBOARD_ADMISSION_KEY, m_admission.Saved(Clock::UtcNow().seconds)},
                                        {LEADERBOARD_TOKENS_KEY, m_tokensPerLeaderboardId},
                                        {LEADERBOARD_DATA_KEY, m_dataPerLeaderboardId}});
}

bool LeaderboardStore::IsOwnedBy(int id, std::string_view token, std::string_view challenge) const {
    if (!Has(id) || token.empty()) return false;
    const std::string& hash = m_tokensPerLeaderboardId[id];
    if (token.starts_with(PROOF_PREFIX)) {
        return !challenge.empty() && SecretsEqual(ProofOfHash(hash, m_serverId, challenge), token);
    }
    return SecretsEqual(hash, HashOf(token));
}

std::optional<LeaderboardStore::Claim> LeaderboardStore::Add(LeaderboardData entry) {
    if (IsFull() || SaveUtils::ReadFailed()) return std::nullopt;
    Claim claim{static_cast<int16_t>(m_dataPerLeaderboardId.size()), NewToken()};
    m_dataPerLeaderboardId.push_back(std::move(entry));
    m_tokensPerLeaderboardId.push_back(HashOf(claim.token));
    m_changesToSave = true;
    return claim;
}

void LeaderboardStore::SetPoints(int id, int16_t points) {
    m_changesToSave |= std::exchange(m_dataPerLeaderboardId[id].AchievementPoints, points) != points;
}

void LeaderboardStore::SetName(int id, const std::string& name) {
    m_changesToSave |= std::exchange(m_dataPerLeaderboardId[id].Name, name) != name;
}

} // namespace pimlet
