/*
 * Ties the housing parts together on both sides of the network. It registers the scene's doors
 * once, and house lookups go through that map. On a server, the start loads the records and
 * publishes a summary for each door, late updates drive the periodic work, and a stop or quit
 * writes everything out. On a client, the start sends the owner key, the updates follow the
 * players and the local house, and changed summaries are passed on to whatever shows them.
 */
#include "housing/housing_manager.h"

#include "avatar/networked_pimlet.h"
#include "chat/ui_chat_log.h"
#include "core/connection/game_version_authenticator.h"
#include "core/game_manager.h"
#include "core/leaderboard/leaderboard_manager.h"
#include "core/localization/l10n.h"
#include "engine/base/application.h"
#include "engine/base/process_wide.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene.h"
#include "housing/buildings/house_door.h"
#include "housing/client/house_news.h"
#include "housing/client/housing_texts.h"
#include "housing/client/player_locations.h"
#include "housing/house_mail_hooks.h"
#include "housing/house_owner_key.h"
#include "housing/rooms/house_interior.h"
#include "housing/server/house_commands.h"

namespace pimlet {
namespace {

// In seconds. Owners are checked every ten minutes. The news comes 2 seconds after the last
// summary or, if some are missing, about 17 seconds after the client's start.
constexpr double OWNER_CHECK_INTERVAL = 600;
constexpr double NEWS_SYNC_TIMEOUT = 15;
constexpr double NEWS_DELAY = 2;

ProcessWide<Ref<HousingManager>> s_instance;

} // namespace

HousingManager* HousingManager::Instance() {
    return s_instance->Get();
}

Rank HousingManager::RequiredRank() {
    // GOLD stands in while there is no manager to ask.
    return IsInstanced() ? Instance()->MinimumRank() : Rank::GOLD;
}

void HousingManager::ShowMessage(HousingMessage message) {
    UIChatLog::Post("[System] " + HousingTexts::Answer(message, RequiredRank()));
}

void HousingManager::OnMessage(HousingMessage message) {
    // Done for every message, before any early return, because m_local holds back the next save
    // until an answer has come.
    m_local.OnAnswer();
    // Where the player's own folder holds the houses, a house is saved once it is on the disk, which is told then.
    if (message == HousingMessage::LayoutSaved && IsHost() && !m_store.IsFrozen()) {
        // Set before the save is asked for, so that TellOfHouseSave finds it whenever the result
        // comes.
        m_layoutSaveToTell = true;
        return m_store.SaveSoonAndTell();
    }
    ShowMessage(message);
}

// In the offline game the player's own folder holds the houses, and only the player can make room in it: a failure is
// told once, and again only as the answer to a save, and so is the first save written after it.
void HousingManager::TellOfHouseSave(bool written) {
    if (!IsHost()) return;
    // Taken and cleared in one step, so that one request is answered by one result.
    const bool answer = std::exchange(m_layoutSaveToTell, false);
    if (!written) {
        // The first failure is told and sets the flag. A second one is silent, unless the player
        // has just saved and waits for an answer.
        if (std::exchange(m_toldOfFailedSave, true) && !answer) return;
        const std::string text = L10n::Get(L10n::UI, "housing.save_failed");
        return UIChatLog::Post(fmt::format("<color={}><b>{}</b></color>", UIChatLog::WARNING_COLOR, text));
    }
    // The first success after a told failure gets this message, which also serves as the answer to
    // a waiting save.
    if (std::exchange(m_toldOfFailedSave, false)) {
        UIChatLog::Post("[System] " + L10n::Get(L10n::UI, "housing.save_written"));
    } else if (answer) {
        ShowMessage(HousingMessage::LayoutSaved);
    }
}

void HousingManager::Describe(Fields& fields) {
    fields("minimumRank", m_minimumRank)("freeAfterDays", m_freeAfterDays);
}

void HousingManager::OnCreate() {
    *s_instance = this;
    RegisterDoors();
    m_summaries.Changed.Connect(this, &HousingManager::OnSummariesEdited);
    m_store.SaveFailing.Connect(this, [this](bool failing) {
        // Only the failure is passed on here; the recovery is told through SaveResult.
        if (failing) TellOfHouseSave(false);
    });
    m_store.SaveResult.Connect(this, &HousingManager::TellOfHouseSave);
    // Frozen houses read free, and a deed must not offer one.
    m_housesFrozen.Changed.Connect(this, [this](bool, bool, NetSide side) {
        if (side == NetSide::Client)
            for (const int id : m_houseIds) OnSummaryChanged(id);
    });
    Application::Quitting().Connect(this, [this] {
        SaveEverything();
        m_local.FlushCache();
    });
    // A phone may end a program that is in the background without warning.
    Application::FocusChanged().Connect(this, [this](bool focused) {
        if (!focused) m_local.FlushCache();
    });
}

void HousingManager::RegisterDoors() {
    for (HouseDoor* door : Scene::FindAll<HouseDoor>(Inactive::Include)) {
        const std::string& name = door->Object().Name();
        if (!door->Interior()) {
            // The emplace runs only for an id of 0 or more, and does not replace an entry. If two
            // doors have id 7, the first one found keeps it and the second is logged and left out.
            Log::Error("[Housing] Door '{}' has no interior", name);
        } else if (door->HouseId() < 0 || !m_doors.emplace(door->HouseId(), door).second) {
            Log::Error(
                "[Housing] Door '{}' has an invalid or duplicated house id {} (Tools > Housing > Assign House Ids)",
                name, door->HouseId());
        } else {
            // Each id in this list is unique and had a door with an interior when it was added.
            m_houseIds.push_back(door->HouseId());
        }
    }
}

HouseDoor* HousingManager::TryGetDoor(int houseId) const {
    const auto found = m_doors.find(houseId);
    return found == m_doors.end() ? nullptr : found->second.Get();
}

HouseInterior* HousingManager::TryGetInterior(int houseId) const {
    const HouseDoor* door = TryGetDoor(houseId);
    return door ? door->Interior() : nullptr;
}

std::optional<int> HousingManager::TryGetHouseId(const HouseInterior* interior) const {
    for (const int houseId : m_houseIds) {
        // Without the null test, a null interior would match the first house whose own interior
        // cannot be found.
        if (interior && TryGetInterior(houseId) == interior) return houseId;
    }
    return std::nullopt;
}

std::optional<int> HousingManager::TryFindHouseAt(Vec3 position) const {
    for (const int houseId : m_houseIds) {
        const HouseInterior* interior = TryGetInterior(houseId);
        if (interior && interior->Contains(position)) return houseId;
    }
    return std::nullopt;
}

std::optional<int> HousingManager::TryGetHouseOwnedBy(uint64_t ownerKeyHash) const {
    for (const auto& [houseId, summary] : m_summaries) {
        // A house that reads free is skipped whatever hash it carries, so asking for NO_OWNER does
        // not turn up a vacant one.
        if (!summary.IsFree() && summary.OwnerKeyHash == ownerKeyHash) return houseId;
    }
    return std::nullopt;
}

bool HousingManager::IsLocalPlayerOwner(int houseId) const {
    const HouseSummary* summary = TryGetSummary(houseId);
    // ComputeHash never gives NO_OWNER, so a house without an owner cannot match.
    return IsClient() && summary && summary->OwnerKeyHash == HouseOwnerKey::Hash();
}

bool HousingManager::CanLocalPlayerClaim() const {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    // One house for each key: whoever owns one cannot claim another.
    return pimlet && pimlet->CurrentRank() >= m_minimumRank && !TryGetHouseOwnedBy(HouseOwnerKey::Hash());
}

HouseDoor* HousingManager::TryGetLocalHome() const {
    if (!GameManager::LocalPimlet()) return nullptr;
    // Without a home the lookup is made with NO_HOUSE, which relies on no door having that id.
    return TryGetDoor(TryGetHouseOwnedBy(HouseOwnerKey::Hash()).value_or(NO_HOUSE));
}

std::string HousingManager::ServerAddress() const {
    // Empty on a host as well, which is the form that PerServerKey takes for the offline game.
    return IsServer() ? "" : Network().ClientAddress().ToString();
}

void HousingManager::RequestClaim(int houseId) {
    if (IsClient()) m_ownership.RpcServer_Claim(houseId);
}

void HousingManager::RequestRelease() {
    if (IsClient()) m_ownership.RpcServer_Release();
}

void HousingManager::PublishSummary(const HouseRecord& record) {
    // A record may belong to a house that has no door in this scene. Leaving it out keeps the
    // number of summaries comparable with m_houseIds, which ShowNewsSoon waits on.
    if (!TryGetDoor(record.HouseId)) return;
    // A free house goes out without a name, even if its record still has one.
    m_summaries.Set(record.HouseId, {record.OwnerKeyHash, record.IsFree() ? "" : record.OwnerName});
}

NetworkedPimlet* HousingManager::TryGetPlayer(const Connection& connection) {
    return NetworkedPimlet::Find(connection.ClientId());
}

bool HousingManager::IsClientAtLeast(const Connection& connection, GameVersion version) {
    // The local client is this same program, so its version needs no lookup. For a remote one, a
    // missing authenticator means no.
    if (connection.IsLocalClient()) return true;
    const GameVersionAuthenticator* authenticator = GameVersionAuthenticator::Find();
    return authenticator && authenticator->TryGetClientVersion(connection) >= version;
}

IHouseMail* HousingManager::Mail() const {
    return Object().Get<IHouseMail>();
}

void HousingManager::OnStartServer() {
    Network().Server().OnRemoteConnectionState.Connect(this, &HousingManager::OnRemoteConnectionState);
    if (LeaderboardManager* leaderboard = LeaderboardManager::Instance()) {
        leaderboard->OnOwnerNameChanged_Server.Connect(
            this, [this](int16_t id, const std::string& name) { m_ownership.OnOwnerNameChanged_Server(id, name); });
    }
    HouseCommands::Register();
    m_ownership.Reset();
    m_layouts.Reset();
    // Lets a server that is started again in the same run report its own losses.
    m_toldOfLostHouses = false;
    m_store.LoadRecords();
    // Known only once the records are loaded.
    m_housesFrozen = m_store.IsFrozen();
    m_summaries.Clear();
    // Creates the records that are missing, so that each registered door gets a summary, even on a
    // first start.
    for (const int houseId : m_houseIds) PublishSummary(m_store.GetOrCreateRecord(houseId));

    m_ownership.FreeInactiveHouses(m_freeAfterDays);
    m_nextOwnerCheck = Clock::UnscaledTime() + OWNER_CHECK_INTERVAL;
    // Comes last, as the mail is promised that the house records are ready.
    if (IHouseMail* mail = Mail()) mail->StartMail();
}

void HousingManager::OnStopServer() {
    // Undoes the connections of OnStartServer, so that another start does not add them twice.
    Network().Server().OnRemoteConnectionState.Disconnect(this);
    if (auto* leaderboard = LeaderboardManager::Instance()) leaderboard->OnOwnerNameChanged_Server.Disconnect(this);
    SaveEverything();
}

// At a stop, so this is the last try: what still fails is lost, and the operator must hear it.
void HousingManager::SaveEverything() {
    const bool housesKept = m_store.SaveNow();
    // The stop and the quit both come here: once is enough.
    if (!housesKept && !std::exchange(m_toldOfLostHouses, true)) {
        Log::Error(
            "[Housing] {} could not be written at the stop: the claims, releases and furniture since the last "
            "save are NOT kept",
            m_store.FilePath());
    }
    IHouseMail* mail = Mail();
    // Tried even when the houses failed. Having no mail service counts as kept.
    const bool mailKept = !mail || mail->SaveMailNow();
    if (!housesKept || !mailKept) Application::ReportLostWork();
}

void HousingManager::OnLateUpdate() {
    if (IsServer()) {
        if (Clock::UnscaledTime() >= m_nextOwnerCheck) {
            m_nextOwnerCheck = Clock::UnscaledTime() + OWNER_CHECK_INTERVAL;
            // Goes before the freeing, so that owners who are connected now are not judged by an
            // older visit.
            m_ownership.TouchConnectedOwners();
            m_ownership.FreeInactiveHouses(m_freeAfterDays);
        }
        m_layouts.SendPendingLayoutReplies();
        if (IHouseMail* mail = Mail()) mail->UpdateMail();
    }
    m_store.SaveIfDue();
}

void HousingManager::OnRemoteConnectionState(Connection& connection, RemoteConnectionState state) {
    if (state != RemoteConnectionState::Stopped) return;
    m_layouts.Forget(connection);
    if (IHouseMail* mail = Mail()) mail->ForgetMailConnection(connection);
    // Has to come after the mail's turn, which still needs the connection's key to be registered.
    m_ownership.Forget(connection);
}

void HousingManager::OnSummariesEdited(SyncOperation operation, int houseId, NetSide side) {
    // A host hears of it again as a client.
    if (side == NetSide::Server && IsClient()) return;
    // Nothing is remembered until the news has been shown, as that would replace the state from
    // the last visit that the news is compared with.
    if (side == NetSide::Client && m_newsShown) HouseNews::Remember(*this, ServerAddress());

    // These two concern the whole table and not one house, so houseId is not used and every house
    // is refreshed.
    if (operation == SyncOperation::Clear || operation == SyncOperation::Complete) {
        for (const int id : m_houseIds) OnSummaryChanged(id);
    } else {
        OnSummaryChanged(houseId);
    }
}

void HousingManager::OnStartClient() {
    m_ownership.RpcServer_RegisterOwnerKey(HouseOwnerKey::Key());
    m_local.Start();
    m_newsShown = false;
    m_news = StartRoutine(ShowNewsSoon());
}

void HousingManager::OnStopClient() {
    // Stopped first, so that a routine still waiting cannot show news after the client has gone.
    m_news.Stop();
    m_local.Stop();
    if (IHouseMail* mail = Mail()) mail->ClearClientMail();
    PlayerLocations::Clear();
}

void HousingManager::OnUpdate() {
    // A server without a client of its own keeps no picture of the players and has no local house.
    if (!IsClient()) return;
    PlayerLocations::Tick();
    m_local.Update();
}

Routine HousingManager::ShowNewsSoon() {
    // Waits for one summary for each registered house. If 39 of 40 arrive, it goes on after the
    // timeout with those. Unscaled time keeps the limit independent of the game's time scale.
    const double deadline = Clock::UnscaledTime() + NEWS_SYNC_TIMEOUT;
    while (m_summaries.Count() < std::ssize(m_houseIds) && Clock::UnscaledTime() < deadline) co_await NextFrame();
    co_await RealSeconds(NEWS_DELAY);
    HouseNews::ShowSinceLastVisit(*this, ServerAddress());
    // Set only now, so that OnSummariesEdited starts to remember changes after the comparison is
    // done.
    m_newsShown = true;
}

} // namespace pimlet
