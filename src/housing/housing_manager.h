// The housing service, on the server and on every client. It knows each house's door and public summary, and starts,
// steps and stops the parts that do the work. See docs/housing.md.
#pragma once

#include "core/connection/game_version.h"
#include "core/messages/housing_messages.h"
#include "core/rank.h"
#include "engine/net/net_component.h"
#include "engine/net/synced_dictionary.h"
#include "housing/client/local_house.h"
#include "housing/server/house_ownership.h"
#include "housing/server/house_store.h"
#include "housing/server/layout_distribution.h"

namespace pimlet {

class HouseDoor;
class HouseInterior;
class IHouseMail;
class NetworkedPimlet;

class HousingManager : public NetComponent {
public:
    using HouseRecord = pimlet::HouseRecord;
    using HouseSummary = pimlet::HouseSummary;
    using HousingMessage = pimlet::HousingMessage;

    // Null outside the main scene.
    static HousingManager* Instance();
    static bool IsInstanced() { return Instance() != nullptr; }
    // The rank that a claim takes; GOLD without a manager.
    static Rank RequiredRank();
    // Posts an answer in the chat log.
    static void ShowMessage(HousingMessage message);

    void Describe(Fields& fields) override;

    // On every side.
    Rank MinimumRank() const { return m_minimumRank; }
    const std::vector<int>& HouseIds() const { return m_houseIds; } // in scene order
    HouseDoor* TryGetDoor(int houseId) const;
    HouseInterior* TryGetInterior(int houseId) const;
    std::optional<int> TryGetHouseId(const HouseInterior* interior) const;
    std::optional<int> TryFindHouseAt(Vec3 position) const;
    // Null until it has arrived.
    const HouseSummary* TryGetSummary(int houseId) const { return m_summaries.Find(houseId); }
    std::optional<int> TryGetHouseOwnedBy(uint64_t ownerKeyHash) const;
    // While the server cannot read its house file, every summary reads free without anybody having moved.
    bool AreHousesFrozen() const { return m_housesFrozen; }

    // On a client.
    LocalHouse& Local() { return m_local; }
    const LocalHouse& Local() const { return m_local; }
    bool IsLocalPlayerOwner(int houseId) const;
    // What the deed offers. The server checks again.
    bool CanLocalPlayerClaim() const;
    HouseDoor* TryGetLocalHome() const;
    void RequestClaim(int houseId);
    void RequestRelease();
    // Whose houses this client sees: the address that it connected to, or empty in the offline game.
    std::string ServerAddress() const;
    // Whether the neighbours' news has been posted since the client started.
    bool NewsShown() const { return m_newsShown; }

    // On the server.
    HouseStore& Records() { return m_store; }
    HouseOwnership& Ownership() { return m_ownership; }
    LayoutDistribution& Layouts() { return m_layouts; }
    void PublishSummary(const HouseRecord& record);
    static NetworkedPimlet* TryGetPlayer(const Connection& connection);
    // A client that has named no version is older than any.
    static bool IsClientAtLeast(const Connection& connection, GameVersion version);

    // With a house's id. Raised on clients, and on a dedicated server.
    Signal<int> OnSummaryChanged;

    TargetCall<HousingMessage> RpcClient_Message{this, 16, &HousingManager::OnMessage};

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnStartServer() override;
    void OnStopServer() override;
    void OnStartClient() override;
    void OnStopClient() override;

    void RegisterDoors();
    IHouseMail* Mail() const;
    void SaveEverything();
    void OnRemoteConnectionState(Connection& connection, RemoteConnectionState state);
    void OnSummariesEdited(SyncOperation operation, int houseId, NetSide side);
    void OnMessage(HousingMessage message);
    void TellOfHouseSave(bool written);
    Routine ShowNewsSoon();

    Rank m_minimumRank = Rank::GOLD;
    int m_freeAfterDays = 30; // 0 or less frees nobody

    std::vector<int> m_houseIds;
    std::unordered_map<int, Ref<HouseDoor>> m_doors;
    SyncedDictionary<int32_t, HouseSummary> m_summaries{this, 0};
    Synced<bool> m_housesFrozen{this, 1};
    bool m_toldOfLostHouses = false;
    // The offline player's: a layout accepted and not yet written, and a failure told and not yet mended.
    bool m_layoutSaveToTell = false, m_toldOfFailedSave = false;

    // Each declares the calls that it receives.
    HouseStore m_store;
    HouseOwnership m_ownership{*this};   // 12, 13 and 17
    LayoutDistribution m_layouts{*this}; // 10, 14, 15, 18 and 21
    LocalHouse m_local{*this};           // 11, 19 and 20

    double m_nextOwnerCheck = 0;
    RoutineHandle m_news;
    bool m_newsShown = false;
};

} // namespace pimlet
