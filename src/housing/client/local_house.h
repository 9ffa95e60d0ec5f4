// The apartment that the player's own avatar is in: noticing it, telling the server, and showing the furniture and
// finishes that the server answers with. No other house is drawn.
#pragma once

#include "engine/base/ref.h"
#include "engine/net/remote_call.h"
#include "housing/client/house_layout_cache.h"
#include "housing/layout_codec.h"
#include "housing/server/house_record.h"

namespace pimlet {

class HouseDoor;
class HouseInterior;
class HousingManager;

class LocalHouse : public Tracked {
public:
    explicit LocalHouse(HousingManager& housing);

    // NO_HOUSE while the avatar is in none.
    int LocalHouseId() const { return m_houseId; }
    // As last received.
    const FurnitureLayout& LocalLayout() const { return m_room.layout; }
    // As last received or requested.
    RoomFinishes GetLocalFinish() const { return m_room.finishes; }
    // The server has answered since the avatar came in, and since the last save.
    bool IsLocalLayoutReady(int houseId) const { return IsLocal(houseId) && m_room.received; }
    bool IsLocalLayoutShown(int houseId) const;
    // Whether this server knows finishes and resized pieces.
    bool FinishesSupported() const { return m_finishesSupported; }
    bool ScalesSupported() const { return m_scalesSupported; }

    // The screen stays black until the furniture is there.
    bool EnterHouse(HouseDoor& door);
    bool GoHome();

    // The room is taken to show these items already. The answer comes as a line in the chat log. A save is held
    // until the server has answered the one before and its limit of one a second allows the next, so that no edit is
    // lost to that limit; a newer save replaces a held one.
    void RequestSave(int houseId, std::optional<FurnitureLayout> items, std::optional<RoomFinishes> finishes);
    void RequestSaveLayout(int houseId, FurnitureLayout items) { RequestSave(houseId, std::move(items), {}); }
    void RequestSaveFinish(int houseId, RoomFinishes finishes) { RequestSave(houseId, {}, finishes); }
    // Any answer of the server to a request of this client.
    void OnAnswer();
    void RequestResetLayout(int houseId);

    // For the editor, to put back what the server has.
    void ShowLocalLayout();
    void ShowLocalFinish();

    void Start();
    void Update();
    void Stop();
    void FlushCache() { m_layoutCache.Flush(); }

    // A house, its layout's hash, and the items unless the client has them.
    TargetCall<int32_t, uint32_t, std::optional<FurnitureLayout>> RpcClient_Layout;
    TargetCall<int32_t, RoomFinishes> RpcClient_Finish;
    TargetCall<int32_t, uint32_t, std::optional<FurnitureLayout>, ScaleList> RpcClient_ScaledLayout;

private:
    // All that is forgotten on leaving a house.
    struct Room {
        FurnitureLayout layout;
        uint32_t layoutHash = LayoutCodec::NO_LAYOUT_HASH;
        uint32_t shownHash = LayoutCodec::NO_LAYOUT_HASH;
        bool received = false;
        std::optional<HouseLayoutCache::Entry> pendingSave;
        RoomFinishes finishes;
    };

    struct HeldSave {
        int houseId = NO_HOUSE;
        std::optional<FurnitureLayout> items;
        std::optional<RoomFinishes> finishes;
    };

    bool IsLocal(int houseId) const { return houseId != NO_HOUSE && houseId == m_houseId; }
    // The layout and finishes of a save that waits to be sent: what the room shows when the owner comes back meanwhile.
    const FurnitureLayout* HeldItems(int houseId) const;
    const RoomFinishes* HeldFinishes(int houseId) const;
    bool MaySaveNow() const;
    bool IsSaveUnfinished() const;
    void SendHeldSave();
    void SendLayout(int houseId, FurnitureLayout items);
    HouseInterior* Interior() const;
    void Track();
    void SetLocalHouse(int houseId);
    void Leave();
    void CloseRoomsLeftBehind();
    static void Empty(HouseInterior& room);
    static void Close(HouseInterior& room);
    void ApplyLights();
    void ShowLocal(FurnitureSpan items, uint32_t hash);

    void OnLayoutReceived(int32_t houseId, uint32_t hash, std::optional<FurnitureLayout> items);
    void OnScaledLayoutReceived(int32_t houseId, uint32_t hash, std::optional<FurnitureLayout> items,
                                const ScaleList& scales);
    void OnFinishReceived(int32_t houseId, RoomFinishes finishes);
    std::optional<FurnitureLayout> TryResolveLayout(uint32_t hash) const;

    HousingManager& m_housing;
    HouseLayoutCache m_layoutCache;
    int m_houseId = NO_HOUSE;
    Room m_room;
    bool m_finishesSupported = false;
    bool m_scalesSupported = false;
    double m_lockedUntil = 0;
    std::optional<HeldSave> m_heldSave;
    // A layout save that has had no answer yet, by when it was sent; then the time from which the next may go.
    std::optional<double> m_unansweredSaveSince;
    double m_nextSaveTime = 0;
    double m_nextCheck = 0;
    // A room stays open until the avatar is out of it, which on the way home is a fade later.
    std::vector<Ref<HouseInterior>> m_openRooms;
};

} // namespace pimlet
