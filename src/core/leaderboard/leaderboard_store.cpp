/*
 * Loads and saves the entries, the hashes of their tokens, the admission record and the server's
 * identity, and decides who owns an entry. The entries and the hashes are two lists in step, where
 * one index is the same id in both; Load and Add keep them so. A change only raises a flag, which
 * StartSaving lowers when it hands the lists over and which a failed write raises again. Load has
 * to run first, because adding, claiming and saving all work on what it sets.
 */
#include "core/leaderboard/leaderboard_store.h"

#include <charconv>

#include "core/saves/save_lock.h"
#include "core/saves/save_utils.h"
#include "engine/base/clock.h"
#include "engine/base/crypto.h"
#include "engine/base/log.h"

namespace pimlet {
namespace {

constexpr size_t TOKEN_BYTES = 16;

// The hash covers the token's text, not the bytes that the text stands for. Making a proof and
// checking a token both come through here, so any change would make the stored hashes useless.
std::string HashOf(std::string_view token) {
    return ToHex(Sha256(token));
}

// An empty list stands in for one that is absent or cannot be read.
template <class T>
std::vector<T> LoadList(std::string_view key, bool& failed) {
    // An absent key, as at the first start, is no failure. The flag is only ever raised, so one
    // flag can serve several lists in a row.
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

// The key is the token's hash in hexadecimal, so the player can work the proof out from the token
// and the server from what it stores.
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

// Braces, dashes and spaces are dropped and capitals lowered before the test. An identity written
// as 38 characters, with two braces and four dashes, comes down to the 32 digits that IsServerId
// wants.
std::optional<std::string> LeaderboardStore::ReadServerId(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '-' || c == '{' || c == '}') continue;
        digits += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!IsServerId(digits)) return std::nullopt;
    return digits;
}

// An identity that cannot be read must not be replaced without a word: every player who returns would get a second
// entry, and the first would never be claimed again.
void LeaderboardStore::LoadServerId() {
    m_identityDamaged = false;
    if (!SaveUtils::KeyExists(SERVER_ID_KEY)) {
        m_serverId = NewToken();
        if (!SaveUtils::File().Save(SERVER_ID_KEY, m_serverId)) {
            Log::Warning(
                "[Leaderboard] The server's identity could not be saved: clients will take it for a new server "
                "after a restart");
        }
        return;
    }
    const auto stored = SaveUtils::File().TryLoad<std::string>(SERVER_ID_KEY);
    if (auto id = stored ? ReadServerId(*stored) : std::nullopt) {
        m_serverId = std::move(*id);
        return;
    }
    // Not saved here, so until an operator accepts one, each start makes a different identity.
    m_serverId = NewToken();
    m_identityDamaged = true;
    Log::Error(
        "[Leaderboard] The server's identity ({}) in {} cannot be read: under a new one, every returning player "
        "would get a new leaderboard entry. It is left as it is, and no entry is opened until it is mended and the "
        "server restarted, or an operator types 'newidentity' to give the server a new identity.",
        stored ? fmt::format("\"{}\"", *stored) : std::string("not a string"), SaveUtils::SaveFilePath());
}

bool LeaderboardStore::AcceptNewIdentity() {
    if (!m_identityDamaged) return false;
    SaveFile& file = SaveUtils::File();
    // Read as a SaveValue, so that something other than a string can be kept too. The copy is
    // written before the identity is replaced: if that fails, the stored value is untouched, the
    // flag stays up and the operator can try again.
    if (const auto damaged = file.TryLoad<SaveValue>(SERVER_ID_KEY)) {
        if (!file.Save(DAMAGED_SERVER_ID_KEY, *damaged)) return false;
    }
    if (!file.Save(SERVER_ID_KEY, m_serverId)) return false;
    m_identityDamaged = false;
    return true;
}

void LeaderboardStore::Load() {
    bool failed = false;
    m_dataPerLeaderboardId = LoadList<LeaderboardData>(LEADERBOARD_DATA_KEY, failed);
    m_tokensPerLeaderboardId = LoadList<std::string>(LEADERBOARD_TOKENS_KEY, failed);
    m_admission.Restore(LoadList<EntryAdmission::StoredAddress>(LEADERBOARD_ADMISSION_KEY, failed));
    m_changesToSave = false;
    // The copy is made because the next save puts the lists held here, empty where reading failed,
    // under the same keys.
    if (failed && !SaveUtils::ReadFailed()) {
        Log::Error("[Leaderboard] The stored leaderboard is damaged: {}. Copy: {}", SaveUtils::SaveFilePath(),
                   SaveUtils::File().CopyAside(".corrupt-"));
    }

    // An entry whose token is lost gets one that nobody holds.
    std::vector<std::string>& tokens = m_tokensPerLeaderboardId;
    while (tokens.size() < m_dataPerLeaderboardId.size()) tokens.push_back(HashOf(NewToken()));
    // This cuts surplus hashes. Three hashes for five entries were filled up to five above; five
    // for three entries lose the last two. If the lengths differed, Add would put a new hash at
    // another index than its entry.
    tokens.resize(m_dataPerLeaderboardId.size());
    LoadServerId();
}

bool LeaderboardStore::HasChangesToSave() {
    // Asking also brings the flag up to date: a failed write is taken over into it and stays there
    // until the next StartSaving.
    m_changesToSave |= SaveUtils::File().TakeFailedSave(LEADERBOARD_DATA_KEY);
    return m_changesToSave;
}

bool LeaderboardStore::Save() {
    // A write from before may still be running, and StartSaving has to know whether it failed. The
    // second wait does the same for the check at the end.
    SaveUtils::File().FinishSaving();
    StartSaving();
    SaveUtils::File().FinishSaving();
    // A file that this run does not write, as in a second window or after a read went wrong, loses nothing here.
    return !SaveLock::CanSave() || SaveUtils::ReadFailed() || !HasChangesToSave();
}

void LeaderboardStore::StartSaving() {
    if (!HasChangesToSave()) return;
    // Lowered before the lists are handed over, so a change made from here on raises it again and
    // goes out with the next save.
    m_changesToSave = false;
    SaveUtils::File().SaveInBackground({{LEADERBOARD_ADMISSION_KEY, m_admission.Saved(Clock::UtcNow().seconds)},
                                        {LEADERBOARD_TOKENS_KEY, m_tokensPerLeaderboardId},
                                        {LEADERBOARD_DATA_KEY, m_dataPerLeaderboardId}});
}

bool LeaderboardStore::IsOwnedBy(int id, std::string_view token, std::string_view challenge) const {
    if (!Has(id) || token.empty()) return false;
    const std::string& hash = m_tokensPerLeaderboardId[id];
    // A text with this prefix is judged only as a proof and never as a token, and without a
    // challenge it fails.
    if (token.starts_with(PROOF_PREFIX)) {
        return !challenge.empty() && SecretsEqual(ProofOfHash(hash, m_serverId, challenge), token);
    }
    return SecretsEqual(hash, HashOf(token));
}

// The first piece belongs to the given id, and each later one names its own. With id 4 and
// "proof:A;7:proof:B", A is tried for entry 4; then 7 is read up to the first colon, and B is
// tried for entry 7. Pieces after the first MAX_OFFERED are not looked at.
int LeaderboardStore::FirstOwned(int id, std::string_view offer, std::string_view challenge) const {
    size_t offered = 0;
    for (std::string_view rest = offer; offered < MAX_OFFERED; ++offered) {
        const size_t end = rest.find(OFFER_SEPARATOR);
        std::string_view proof = rest.substr(0, end);
        int claimed = id;
        if (offered > 0) {
            const size_t colon = proof.find(':');
            const auto [last, error] =
                std::from_chars(proof.data(), proof.data() + std::min(colon, proof.size()), claimed);
            // The number must fill the piece right up to the colon. "7x:", a missing id or a
            // number too large for an int ends the search with -1. A negative number gets past
            // here, but Has turns it down.
            if (colon == proof.npos || error != std::errc() || last != proof.data() + colon) return -1;
            proof.remove_prefix(colon + 1);
        }
        if (IsOwnedBy(claimed, proof, challenge)) return claimed;
        if (end == rest.npos) break;
        rest.remove_prefix(end + 1);
    }
    return -1;
}

// Claims 4 and 7 become the id 4 with "proof:...;7:proof:...", the form that FirstOwned reads.
// Claims without an id or a token are skipped, and if none is left the id stays -1. How many pairs
// go in is up to the caller.
LeaderboardStore::Offer LeaderboardStore::OfferOf(const std::vector<Claim>& claims, std::string_view serverId,
                                                  std::string_view challenge) {
    Offer offer;
    for (const Claim& claim : claims) {
        if (claim.id < 0 || claim.token.empty()) continue;
        const std::string proof = ProofOf(claim.token, serverId, challenge);
        if (offer.id < 0) {
            offer = {claim.id, proof};
        } else {
            offer.proofs += fmt::format("{}{}:{}", OFFER_SEPARATOR, claim.id, proof);
        }
    }
    return offer;
}

std::optional<LeaderboardStore::Claim> LeaderboardStore::Add(LeaderboardData entry) {
    if (IsFull() || SaveUtils::ReadFailed() || m_identityDamaged) return std::nullopt;
    // The id is the list's size before the entry goes in. IsFull has ruled out anything above
    // 32766, so it fits. The plain token leaves only in this claim.
    Claim claim{static_cast<int16_t>(m_dataPerLeaderboardId.size()), NewToken()};
    m_dataPerLeaderboardId.push_back(std::move(entry));
    m_tokensPerLeaderboardId.push_back(HashOf(claim.token));
    m_changesToSave = true;
    return claim;
}

void LeaderboardStore::SetPoints(int id, int16_t points) {
    // The old value is compared with the new one, so setting the same points again causes no
    // write.
    m_changesToSave |= std::exchange(m_dataPerLeaderboardId[id].AchievementPoints, points) != points;
}

void LeaderboardStore::SetName(int id, const std::string& name) {
    m_changesToSave |= std::exchange(m_dataPerLeaderboardId[id].Name, name) != name;
}

} // namespace pimlet
