/*
 * Decides who owns each house and keeps the owner's name and dates in the HouseStore records up to
 * date. A client first registers its key, which is kept as a hash under its client id; claims,
 * releases and gifts then look up that hash. A change of owner ends in MoveIn or FreeHouse, which
 * update the record, publish its summary, mark the store dirty and tell the mail, in that order.
 * While the store is frozen, claims, releases, gifts and the freeing of inactive houses are
 * refused.
 */
#include "housing/server/house_ownership.h"

#include "avatar/networked_pimlet.h"
#include "core/progress_manager.h"
#include "engine/net/network_manager.h"
#include "housing/house_mail_hooks.h"
#include "housing/house_owner_key.h"
#include "housing/housing_manager.h"
#include "housing/rooms/house_interior.h"

namespace pimlet {

// The calls are declared before m_housing in the header and so are built first; they take the
// constructor's parameter because the member is not set yet.
HouseOwnership::HouseOwnership(HousingManager& housing)
    : RpcServer_Claim(&housing, 12, From::AnyClient, this, &HouseOwnership::OnClaim),
      RpcServer_Release(&housing, 13, From::AnyClient, this, &HouseOwnership::OnRelease),
      RpcServer_RegisterOwnerKey(&housing, 17, From::AnyClient, this, &HouseOwnership::OnRegisterOwnerKey),
      m_housing(housing) {}

std::string HouseOwnership::FrozenText() {
    return fmt::format("Houses are frozen ({}{} couldn't be read).", HouseStore::SAVE_FILE, KeyValueFile::EXTENSION);
}

HouseStore& HouseOwnership::Store() const {
    return m_housing.Records();
}

void HouseOwnership::Reset() {
    m_ownerKeyHashes.clear();
    m_lastRequestTime.clear();
    m_lastKeyAnswerTime.clear();
}

void HouseOwnership::Forget(const Connection& connection) {
    // Has to come before the erasing, for without the hash the owner's records could no longer be
    // found.
    TouchOwner(GetOwnerKeyHash(connection));
    m_ownerKeyHashes.erase(connection.ClientId());
    m_lastRequestTime.erase(connection.ClientId());
    m_lastKeyAnswerTime.erase(connection.ClientId());
    m_keyChanges.Forget(connection.ClientId());
}

uint64_t HouseOwnership::GetOwnerKeyHash(const Connection& connection) const {
    const auto found = m_ownerKeyHashes.find(connection.ClientId());
    return found == m_ownerKeyHashes.end() ? HouseOwnerKey::NO_OWNER : found->second;
}

std::vector<Connection*> HouseOwnership::ConnectionsOf(uint64_t ownerKeyHash) const {
    std::vector<Connection*> connections;
    // One key may be registered by several connections, so the search goes on after the first
    // match. A client id whose connection is gone or inactive is left out.
    for (const auto& [clientId, hash] : m_ownerKeyHashes) {
        Connection* connection = hash == ownerKeyHash ? m_housing.Network().Server().Find(clientId) : nullptr;
        if (connection && connection->IsActive()) connections.push_back(connection);
    }
    return connections;
}

HouseRecord* HouseOwnership::TryGetRecordOwnedBy(const NetworkedPimlet& pimlet) const {
    if (!m_housing.RequireServer() || !pimlet.Owner()) return nullptr;
    // A connection without a key gives NO_OWNER, which matches no record because the store passes
    // over free houses.
    return Store().TryGetRecordOwnedBy(GetOwnerKeyHash(*pimlet.Owner()));
}

bool HouseOwnership::IsTooFast(const Connection& connection) {
    const double now = Clock::UnscaledTime();
    // emplace leaves an existing time alone, and a refused request does not renew it. With the
    // cooldown of 1 s, requests at 10.0, 10.6 and 11.0 are accepted, refused and accepted: the
    // last is measured from 10.0.
    const auto [last, isFirst] = m_lastRequestTime.emplace(connection.ClientId(), now);
    if (!isFirst && now - last->second < REQUEST_COOLDOWN) return true;
    last->second = now;
    return false;
}

void HouseOwnership::OnRegisterOwnerKey(Connection& connection, const std::string& key) {
    if (!HouseOwnerKey::IsValidKey(key)) return;
    const uint64_t hash = HouseOwnerKey::ComputeHash(key);
    // The first key of a connection stands. emplace gives back the stored hash, so the same key
    // passes and a different one is refused.
    if (m_ownerKeyHashes.emplace(connection.ClientId(), hash).first->second != hash) {
        m_keyChanges.Write(connection.ClientId(), "[Housing] Client {} tried to change its house key: ignored",
                           connection.ClientId());
        return;
    }
    const double now = Clock::UnscaledTime();
    // Kept apart from m_lastRequestTime, so that registering a key does not use up the
    // connection's turn for a claim or a release.
    const auto [last, isFirst] = m_lastKeyAnswerTime.emplace(connection.ClientId(), now);
    if (!isFirst && now - last->second < KEY_REPEAT_INTERVAL) return;
    last->second = now;
    TouchOwner(hash);
    // A key may arrive before the client has a character; the stored owner name then stays as it
    // is.
    if (const auto* pimlet = HousingManager::TryGetPlayer(connection)) UpdateOwnerName(hash, pimlet->UserName());
    if (auto* mail = m_housing.Object().Get<IHouseMail>()) mail->OnOwnerKeyRegistered(connection, hash);
}

void HouseOwnership::OnClaim(Connection& claimer, int32_t houseId) {
    // The number comes from the client. One without a door gets no answer, and Claim can create a
    // record without checking again.
    if (m_housing.TryGetDoor(houseId)) m_housing.RpcClient_Message(claimer, Claim(claimer, houseId));
}

HousingMessage HouseOwnership::Claim(const Connection& claimer, int houseId) {
    // Comes before IsTooFast, so a claim refused for this reason does not cost the connection its
    // turn.
    if (Store().IsFrozen()) return HousingMessage::Unavailable;
    if (IsTooFast(claimer)) return HousingMessage::TooFast;

    const uint64_t hash = GetOwnerKeyHash(claimer);
    const NetworkedPimlet* pimlet = HousingManager::TryGetPlayer(claimer);
    if (!pimlet || hash == HouseOwnerKey::NO_OWNER) return HousingMessage::NoIdentity;

    const ProgressManager* progress = ProgressManager::Instance();
    if (!progress || progress->GetRank(pimlet->AchievementPoints()) < m_housing.MinimumRank())
        return HousingMessage::RankTooLow;
    if (!m_housing.Layouts().IsVisiting(claimer, houseId) || !IsStandingIn(*pimlet, houseId))
        return HousingMessage::NotInside;
    if (Store().TryGetRecordOwnedBy(hash)) return HousingMessage::AlreadyOwner;

    // Left until the claimer has passed the checks, so a claim refused above adds no record.
    HouseRecord& record = Store().GetOrCreateRecord(houseId);
    if (!record.IsFree()) return HousingMessage::HouseTaken;
    MoveIn(record, hash, pimlet->UserName());
    Log::Info("[Housing] {} (key {}) claimed house #{}", record.OwnerName, HouseOwnerKey::Describe(hash), houseId);
    return HousingMessage::Claimed;
}

// The visit is what the client says; where its avatar stands is what the server sees of it.
bool HouseOwnership::IsStandingIn(const NetworkedPimlet& pimlet, int houseId) const {
    const HouseInterior* interior = m_housing.TryGetInterior(houseId);
    return interior && interior->Contains(pimlet.Object().Position());
}

void HouseOwnership::OnRelease(Connection& owner) {
    m_housing.RpcClient_Message(owner, Release(owner));
}

HousingMessage HouseOwnership::Release(const Connection& owner) {
    if (Store().IsFrozen()) return HousingMessage::Unavailable;
    if (IsTooFast(owner)) return HousingMessage::TooFast;

    HouseRecord* record = Store().TryGetRecordOwnedBy(GetOwnerKeyHash(owner));
    if (!record) return HousingMessage::NotOwner;
    // Logged first, because FreeHouse empties the name and the key.
    Log::Info("[Housing] {} (key {}) released house #{}", record->OwnerName,
              HouseOwnerKey::Describe(record->OwnerKeyHash), record->HouseId);
    FreeHouse(*record);
    return HousingMessage::Released;
}

std::optional<std::string> HouseOwnership::GiveHouse_Server(int houseId, const Connection* connection) {
    if (!m_housing.RequireServer()) return "The server is not running.";
    if (!m_housing.TryGetDoor(houseId)) return fmt::format("House #{} doesn't exist.", houseId);
    if (Store().IsFrozen()) return FrozenText();

    const uint64_t hash = connection ? GetOwnerKeyHash(*connection) : HouseOwnerKey::NO_OWNER;
    const NetworkedPimlet* pimlet = connection ? HousingManager::TryGetPlayer(*connection) : nullptr;
    // Covers a bot, a player whose character isn't there yet and one that has registered no key.
    if (!pimlet || hash == HouseOwnerKey::NO_OWNER) return "That player has no character or house key yet.";
    if (const HouseRecord* owned = Store().TryGetRecordOwnedBy(hash))
        return fmt::format("{} already owns house #{} (expropriate it first).", pimlet->UserName(), owned->HouseId);

    HouseRecord& record = Store().GetOrCreateRecord(houseId);
    if (!record.IsFree()) return fmt::format("House #{} belongs to {}.", houseId, record.OwnerName);
    MoveIn(record, hash, pimlet->UserName());
    Log::Info("[Housing] House #{} given to {} (key {}) by an admin", houseId, record.OwnerName,
              HouseOwnerKey::Describe(hash));
    return std::nullopt;
}

std::optional<std::string> HouseOwnership::Expropriate_Server(int houseId) {
    HouseRecord* record = m_housing.RequireServer() ? Store().TryGetRecord(houseId) : nullptr;
    if (!record || record->IsFree()) return std::nullopt;

    const std::string previousOwner = record->OwnerName;
    // The key has to be read before FreeHouse resets it. An owner who is not connected simply gets
    // no message.
    for (const Connection* connection : ConnectionsOf(record->OwnerKeyHash))
        m_housing.RpcClient_Message(*connection, HousingMessage::Expropriated);
    FreeHouse(*record);
    return previousOwner;
}

void HouseOwnership::MoveIn(HouseRecord& record, uint64_t ownerKeyHash, const std::string& userName) {
    // Callers have checked that the house is free, so the former owner is NO_OWNER here.
    const uint64_t formerOwner = std::exchange(record.OwnerKeyHash, ownerKeyHash);
    record.OwnerName = userName;
    record.ClaimedAt = record.OwnerLastSeen = HouseStore::Now();
    m_housing.PublishSummary(record);
    Store().MarkDirty();
    TellMail(formerOwner, ownerKeyHash);
}

void HouseOwnership::FreeHouse(HouseRecord& record) {
    const uint64_t formerOwner = std::exchange(record.OwnerKeyHash, HouseOwnerKey::NO_OWNER);
    // Layout and finishes are left alone, and the record stays in the map, so callers may free
    // houses while looping over it.
    record.OwnerName = record.ClaimedAt = record.OwnerLastSeen = "";
    m_housing.PublishSummary(record);
    Store().MarkDirty();
    TellMail(formerOwner, HouseOwnerKey::NO_OWNER);
}

// Letters name the houses of their senders, and copies those of their recipients, as they are now.
void HouseOwnership::TellMail(uint64_t formerOwner, uint64_t newOwner) {
    if (auto* mail = m_housing.Object().Get<IHouseMail>()) mail->OnHouseChangedHands(formerOwner, newOwner);
}

void HouseOwnership::TouchConnectedOwners() {
    for (const auto& [clientId, hash] : m_ownerKeyHashes) TouchOwner(hash);
}

void HouseOwnership::TouchOwner(uint64_t ownerKeyHash) {
    const std::string now = HouseStore::Now();
    for (auto& [houseId, record] : Store().All()) {
        // An unchanged date is skipped, so touching an owner again before the text changes causes
        // no save.
        if (record.IsFree() || record.OwnerKeyHash != ownerKeyHash || record.OwnerLastSeen == now) continue;
        record.OwnerLastSeen = now;
        Store().MarkDirty();
    }
}

void HouseOwnership::FreeInactiveHouses(int afterDays) {
    if (afterDays <= 0 || Store().IsFrozen()) return;
    // The offline game is played by this computer's key alone, which is away only while the game is not running.
    const uint64_t player = m_housing.Network().IsHost() ? HouseOwnerKey::Hash() : HouseOwnerKey::NO_OWNER;
    for (auto& [houseId, record] : Store().All()) {
        // An owner who is connected keeps the house however old the stored date is.
        if (record.IsFree() || record.OwnerKeyHash == player || !ConnectionsOf(record.OwnerKeyHash).empty()) continue;
        const auto lastSeen = HouseStore::ParseDate(record.OwnerLastSeen);
        // An unreadable date keeps the house too. With afterDays at 30, an owner last seen exactly
        // 30 days ago keeps it and one last seen 31 days ago loses it.
        if (!lastSeen || (Clock::UtcNow() - *lastSeen) / SECONDS_PER_DAY <= afterDays) continue;

        Log::Info("[Housing] House #{} freed: {} (key {}) not seen since {} UTC", houseId, record.OwnerName,
                  HouseOwnerKey::Describe(record.OwnerKeyHash), record.OwnerLastSeen);
        FreeHouse(record);
    }
}

void HouseOwnership::OnOwnerNameChanged_Server(int16_t leaderboardId, const std::string& userName) {
    if (leaderboardId < 0) return;
    for (const NetworkedPimlet* pimlet : NetworkedPimlet::All()) {
        if (!pimlet->IsBot() && pimlet->LeaderboardId() == leaderboardId && pimlet->Owner())
            UpdateOwnerName(GetOwnerKeyHash(*pimlet->Owner()), userName);
    }
}

void HouseOwnership::UpdateOwnerName(uint64_t ownerKeyHash, const std::string& userName) {
    // An empty name would wipe the stored one.
    if (userName.empty()) return;
    for (auto& [houseId, record] : Store().All()) {
        if (record.IsFree() || record.OwnerKeyHash != ownerKeyHash || record.OwnerName == userName) continue;
        record.OwnerName = userName;
        m_housing.PublishSummary(record);
        Store().MarkDirty();
    }
}

} // namespace pimlet
