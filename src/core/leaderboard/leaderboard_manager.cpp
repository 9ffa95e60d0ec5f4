/*
 * Runs the all-time leaderboard on both ends of the connection. On the server, avatars report
 * their points, which open an entry in the store or change one, and the frame update decides when
 * the store writes. A client that has loaded its start scenes is sent the server's identity and a
 * new challenge, against which its proofs are checked. Shortly after its start, a client asks for
 * the whole list, which the server sends once per connection, and from then on it keeps its own
 * copy up to date. The lists for display are built anew from that copy and the avatars on each
 * call.
 */
#include "core/leaderboard/leaderboard_manager.h"

#include <cmath>
#include <ranges>

#include "avatar/networked_pimlet.h"
#include "chat/chat_manager.h"
#include "core/messages/connection_messages.h"
#include "core/saves/save_utils.h"
#include "engine/base/application.h"
#include "engine/base/log.h"
#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/net/net_address.h"
#include "engine/net/network_manager.h"

namespace pimlet {
namespace {

constexpr float ASK_SYNC_DELAY = 1;

Ref<LeaderboardManager> s_instance;
// On a client: the identity of the server that it is connected to, once that has told it.
ProcessWide<std::string> s_serverId;
ProcessWide<std::string> s_challenge;
// A server may send zero here. PairsReadOnClient raises that to one, so there is always room to
// offer a pair.
ProcessWide<size_t> s_pairsRead;

double UtcSeconds() {
    return Clock::UtcNow().seconds;
}

// The sort is stable, so rows with equal points keep the order that they came in. For ids 0, 1 and
// 2 with 300, 500 and 300 points, the order becomes 1, 0, 2.
void SortByPoints(std::vector<LeaderboardManager::CompleteLeaderboardData>& rows) {
    std::ranges::stable_sort(rows, std::greater{}, [](const auto& row) { return row.Data.AchievementPoints; });
}

} // namespace

LeaderboardManager* LeaderboardManager::Instance() {
    return s_instance.Get();
}

const std::string& LeaderboardManager::ServerIdOnClient() {
    return *s_serverId;
}

const std::string& LeaderboardManager::ChallengeOnClient() {
    return *s_challenge;
}

size_t LeaderboardManager::PairsReadOnClient() {
    return std::max<size_t>(*s_pairsRead, 1);
}

void LeaderboardManager::Describe(Fields& fields) {
    fields("saveDelay", m_saveDelay);
}

void LeaderboardManager::OnCreate() {
    s_instance = this;
}

void LeaderboardManager::OnStartServer() {
    // Loading comes before the handlers below are connected, since they hand out the identity that
    // it sets.
    m_store.Load();
    m_elapsedTime = 0;
    m_waiting.clear();
    Network().Server().OnRemoteConnectionState.Connect(this, [this](Connection& client, RemoteConnectionState state) {
        if (state != RemoteConnectionState::Stopped) return;
        // All that is kept per connection goes when it stops. Otherwise a later connection under
        // the same id would be refused the list and would count as already waiting.
        m_syncedConnections.erase(client.ClientId());
        m_store.Admission().Forget(client.ClientId());
        m_waiting.erase(client.ClientId());
        m_challenges.erase(client.ClientId());
    });
    // The avatar spawns a round trip later, so its owner knows which entry to claim.
    Network().Server().OnClientLoadedStartScenes.Connect(this, [this](Connection& client) {
        // Made anew each time, so a proof that answered an earlier connection's challenge does not
        // fit this one.
        const std::string& challenge = m_challenges[client.ClientId()] = LeaderboardStore::NewToken();
        Network().Server().Broadcast(
            client, ServerIdentityBroadcast{m_store.ServerId(), challenge, {uint8_t{LeaderboardStore::MAX_OFFERED}}});
    });
}

// Quitting stops the server too.
void LeaderboardManager::OnStopServer() {
    Network().Server().OnRemoteConnectionState.Disconnect(this);
    Network().Server().OnClientLoadedStartScenes.Disconnect(this);
    m_syncedConnections.clear();
    m_challenges.clear();
    SaveNow();
}

void LeaderboardManager::OnUpdate() {
    // Time counts only while something is unsaved, so the delay runs from the first change after a
    // save and not from the save itself.
    if (!m_store.HasChangesToSave()) return;
    m_elapsedTime += Clock::DeltaTime();
    // The exchange reads the flag and clears it in one step. A new entry gets past this line at
    // once; other changes wait until more than m_saveDelay seconds have been counted, so with 30 a
    // count of exactly 30 still waits.
    if (!std::exchange(m_hasNewEntries, false) && m_elapsedTime <= m_saveDelay) return;
    m_store.StartSaving();
    m_elapsedTime = 0;
}

// At a stop, so this is the last try: what still fails is lost, and the operator must hear it.
void LeaderboardManager::SaveNow() {
    m_elapsedTime = 0;
    if (m_store.Save()) return;
    Log::Error(
        "[Leaderboard] {} could not be written at the stop: the entries and points since the last save are NOT "
        "kept",
        SaveUtils::SaveFilePath());
    Application::ReportLostWork();
}

bool LeaderboardManager::IsEntryOwnedBy(int16_t leaderboardId, std::string_view token, int clientId) const {
    if (!RequireServer()) return false;
    const auto challenge = m_challenges.find(clientId);
    // A client without a challenge, as with the default id of -1, is judged with an empty one. The
    // store then refuses a proof but still takes the token itself.
    return m_store.IsOwnedBy(leaderboardId, token, challenge == m_challenges.end() ? "" : challenge->second);
}

int16_t LeaderboardManager::ClaimedEntry(int16_t leaderboardId, std::string_view offer, int clientId) const {
    if (!RequireServer()) return -1;
    const auto challenge = m_challenges.find(clientId);
    // Without a challenge no proof can hold, so the offer is tried as one plain token for the
    // given id.
    if (challenge == m_challenges.end()) return IsEntryOwnedBy(leaderboardId, offer, clientId) ? leaderboardId : -1;
    // The highest id is MAX_ENTRIES - 1, which is 32766, so the cast loses nothing.
    return static_cast<int16_t>(m_store.FirstOwned(leaderboardId, offer, challenge->second));
}

std::string LeaderboardManager::AcceptNewIdentity() {
    if (!RequireServer()) return "ERROR: no server is running.";
    if (!m_store.IsIdentityDamaged())
        return fmt::format("ERROR: The server's identity {} is sound: nothing changed.", m_store.ServerId());
    // This saves the identity that the server already runs under, so ServerId stays the same and
    // connected clients need not be told again.
    if (!m_store.AcceptNewIdentity()) return "ERROR: the new identity could not be saved. Nothing changed.";
    Log::Warning("[Leaderboard] The server's new identity is {}; the damaged one is kept under {}", m_store.ServerId(),
                 LeaderboardStore::DAMAGED_SERVER_ID_KEY);
    return fmt::format(
        "OK: The server's identity is now {}. Returning players get new entries; the damaged identity is kept under "
        "{}.",
        m_store.ServerId(), LeaderboardStore::DAMAGED_SERVER_ID_KEY);
}

// Points under the minimum change nothing: a player with 99 gets no entry, and an existing entry
// keeps its points. A negative id means that the avatar has no entry yet. An id that the store
// does not have is logged and gets no new entry in its place.
void LeaderboardManager::TrySetPointsForPlayer_Server(NetworkedPimlet& pimlet) {
    if (!RequireServer() || pimlet.AchievementPoints() < LEADERBOARD_MIN_POINTS) return;
    const int16_t id = pimlet.LeaderboardId();
    if (id < 0) {
        AddEntryFor(pimlet);
    } else if (m_store.Has(id)) {
        m_store.SetPoints(id, pimlet.AchievementPoints());
    } else {
        Log::Error("TrySetPointsForPlayer: Invalid leaderboard id {} for user {}. Abort.", id, pimlet.UserName());
    }
}

void LeaderboardManager::AddEntryFor(NetworkedPimlet& pimlet) {
    if (m_store.IsFull()) {
        Log::Error("TrySetPointsForPlayer: leaderboard is full ({} entries), no entry for {}.",
                   LeaderboardStore::MAX_ENTRIES, pimlet.UserName());
        return;
    }
    // Its allowance is kept for when the operator has decided.
    if (m_store.IsIdentityDamaged() || !AdmitsNewEntry(pimlet)) return;
    const auto claim = m_store.Add({pimlet.UserName(), pimlet.AchievementPoints()});
    // The store can still refuse, for instance when the save could not be read. The avatar then
    // keeps its negative id, and its next points try again.
    if (!claim) return;
    pimlet.SetLeaderboardId(claim->id);
    // The token has to go out now: the store keeps only its hash, so it cannot be sent again
    // later.
    pimlet.SendLeaderboardToken_Server(claim->token);
    m_hasNewEntries = true;
}

// The entry is asked for again with the player's next points, which come at least once a minute.
bool LeaderboardManager::AdmitsNewEntry(const NetworkedPimlet& pimlet) {
    const Connection* owner = pimlet.Owner();
    // An avatar without an owner and the host's own player are not limited.
    if (!owner || owner->IsLocalClient()) return true;
    EntryAdmission& admission = m_store.Admission();
    if (admission.TryAdmit(owner->ClientId(), owner->Address(), UtcSeconds())) {
        // Leaving the queue shortens the wait that is worked out for those on the same network who
        // join it later.
        m_waiting.erase(owner->ClientId());
        return true;
    }
    // This player has been told already, so there is no second message.
    if (m_waiting.contains(owner->ClientId())) return false;

    // Those who wait on the same network take the entries that grow back one by one.
    const std::string network = NetworkOf(owner->Address());
    // Counted before this connection is added, so it does not count itself. With two others
    // waiting on the same network, twice secondsPerEntry is added to its own wait.
    const auto ahead = std::ranges::count(m_waiting | std::views::values, network);
    m_waiting.emplace(owner->ClientId(), network);
    const double wait = admission.SecondsUntilAdmitted(owner->ClientId(), owner->Address(), UtcSeconds()) +
                        static_cast<double>(ahead) * EntryAdmission::PER_ADDRESS.secondsPerEntry;
    // Rounded up and never zero: 61 seconds give 2 minutes, and 0 seconds give 1.
    const int minutes = std::max(1, static_cast<int>(std::ceil(wait / 60)));
    Log::Warning("[Leaderboard] No entry for {} yet: {} has opened its share of new entries for now ({} min)",
                 pimlet.UserName(), owner->ToString(), minutes);
    if (ChatManager* chat = ChatManager::Instance()) {
        chat->RpcClient_SendSystemMessageTo(
            *owner, fmt::format("Your place on the leaderboard is on its way: many players on your network have "
                                "just earned theirs, so yours follows in about {} minute{}. Your points are all kept.",
                                minutes, minutes == 1 ? "" : "s"));
    }
    return false;
}

void LeaderboardManager::TryUpdateLeaderboardUsername(int16_t leaderboardId, const std::string& userName) {
    if (!m_store.Has(leaderboardId)) return;
    // Listeners are called before the store has the new name, so they must use the one passed to
    // them. They are called even when the name is the same as before.
    OnOwnerNameChanged_Server(leaderboardId, userName);
    m_store.SetName(leaderboardId, userName);
}

void LeaderboardManager::OnAskSync(Connection& sender) {
    // The insert fails for a connection that has had its list, so asking again brings nothing.
    if (!m_syncedConnections.insert(sender.ClientId()).second) return;
    // The entries go out in the order of their ids, and the client relies on that: the position in
    // its copy is the id.
    RpcClient_AnswerSync(sender, LeaderboardDataList(m_store.Entries().begin(), m_store.Entries().end()));
}

void LeaderboardManager::OnStartClient() {
    // OnStopClient leaves these values alone, so they are reset here. Otherwise what an earlier
    // server sent would pass for the new one's.
    s_serverId->clear();
    s_challenge->clear();
    *s_pairsRead = 1;
    // It becomes part of save keys, so a server that sends anything else is taken for one from before.
    Network().Client().RegisterBroadcast<ServerIdentityBroadcast>(this, [](const ServerIdentityBroadcast& identity) {
        // A challenge has the same form as an identity, as NewToken makes both, so one test serves
        // the two. If either fails, nothing of the message is used.
        if (!LeaderboardStore::IsServerId(identity.ServerId) || !LeaderboardStore::IsServerId(identity.Challenge))
            return;
        *s_serverId = identity.ServerId;
        *s_challenge = identity.Challenge;
        *s_pairsRead = std::min<size_t>(identity.PairsRead.value.value_or(1), LeaderboardStore::MAX_OFFERED);
    });
    StartRoutine(AskSyncSoon());
}

void LeaderboardManager::OnStopClient() {
    Network().Client().UnregisterBroadcast<ServerIdentityBroadcast>(this);
    StopAllRoutines();
    m_initClient = false;
    m_clientCopy.clear();
}

Routine LeaderboardManager::AskSyncSoon() {
    // OnStopClient ends this routine, so a client that leaves during the wait does not ask.
    co_await Seconds(ASK_SYNC_DELAY);
    RpcServer_AskSync();
}

void LeaderboardManager::OnAnswerSync(LeaderboardDataList entries) {
    // Set before the signal, so that its listeners find HasList true and the copy complete.
    m_initClient = true;
    m_clientCopy.clear();
    // An empty element still takes its place in the copy. If element 2 were dropped, the player
    // with id 3 would patch the row of the one with id 4.
    for (auto& entry : entries) m_clientCopy.push_back(std::move(entry).value_or(LeaderboardData{}));
    OnListReceived();
}

void LeaderboardManager::TrySetPointsForPlayer_Client(const NetworkedPimlet& pimlet) {
    // Until the list is here there is nothing to patch, and its arrival replaces the whole copy
    // anyway.
    if (!RequireClient() || !m_initClient) return;
    if (pimlet.LeaderboardId() < 0 || pimlet.AchievementPoints() < LEADERBOARD_MIN_POINTS) return;
    const auto id = static_cast<size_t>(pimlet.LeaderboardId());
    // An entry opened after the list was sent lies past its end. With 3 rows and id 5 the copy
    // grows to 6, and rows 3 and 4 hold default data until their players' avatars report.
    if (id >= m_clientCopy.size()) m_clientCopy.resize(id + 1);
    m_clientCopy[id] = {pimlet.UserName(), pimlet.AchievementPoints()};
}

void LeaderboardManager::GetConnectedOnlyLeaderboard(std::vector<CompleteLeaderboardData>& rows) const {
    if (!RequireClient()) return;
    rows.clear();
    // Avatars are listed whatever their points, even below the minimum or without an entry.
    for (const NetworkedPimlet* pimlet : NetworkedPimlet::All()) {
        rows.push_back({{pimlet->UserName(), pimlet->AchievementPoints()}, true});
    }
    SortByPoints(rows);
}

void LeaderboardManager::GetAllTimeLeaderboard(std::vector<CompleteLeaderboardData>& rows) const {
    if (!RequireClient()) return;
    rows.clear();
    for (const LeaderboardData& entry : m_clientCopy) rows.push_back({entry});
    // A row's index is its id only until the sort, so the connected players are marked first. An
    // id past the end of the copy is passed over.
    for (const NetworkedPimlet* pimlet : NetworkedPimlet::All()) {
        const int16_t id = pimlet->LeaderboardId();
        if (id >= 0 && id < std::ssize(rows)) rows[id].Connected = true;
    }
    SortByPoints(rows);
}

} // namespace pimlet
