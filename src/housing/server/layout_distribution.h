// The server's half of keeping rooms alike: it knows who is inside which house, sends them its furniture and finishes,
// and checks what owners save. A layout that a client already has is answered with its hash alone.
#pragma once

#include "core/messages/housing_messages.h"
#include "engine/net/remote_call.h"
#include "housing/layout_codec.h"
#include "housing/server/house_record.h"

#include <map>

namespace pimlet {

class HouseInterior;
class HousingManager;

class LayoutDistribution {
public:
    static constexpr double LAYOUT_REPLY_INTERVAL = 0.5;

    enum class ResetResult { Done, NoSuchHouse, Frozen };

    explicit LayoutDistribution(HousingManager& housing);

    static bool IsValidLayout(const HouseInterior& interior, FurnitureSpan items);

    bool IsVisiting(const Connection& connection, int houseId) const;
    std::vector<Connection*> Visitors(int houseId) const;
    // Back to the default furniture and finishes. The owner stays.
    ResetResult ResetLayout_Server(int houseId);

    void Reset();
    void Forget(const Connection& connection);
    void SendPendingLayoutReplies();

    // A house, and the hash of the layout that the client has for it.
    ServerCall<int32_t, uint32_t> RpcServer_SetVisitedHouse;
    ServerCall<int32_t, std::optional<FurnitureLayout>> RpcServer_SaveLayout;
    ServerCall<int32_t> RpcServer_ResetLayout;
    ServerCall<int32_t, RoomFinishes> RpcServer_SaveFinish;
    ServerCall<int32_t, std::optional<FurnitureLayout>, ScaleList> RpcServer_SaveScaledLayout;

private:
    struct Guest {
        int house = NO_HOUSE;
        uint32_t knownLayoutHash = LayoutCodec::NO_LAYOUT_HASH;
        bool awaitsReply = false;
        double nextLayoutReplyTime = 0;
        double nextFinishTime = 0;
    };

    // A house's layout as it is sent, kept until it changes.
    struct ServerLayout {
        FurnitureLayout Items;
        ScaleList Scales;
        uint32_t Hash;
        bool IsDefault;
    };

    void OnSetVisitedHouse(Connection& connection, int32_t houseId, uint32_t expectedHash);
    void SaveLayout_Server(Connection& connection, int32_t houseId, std::optional<FurnitureLayout> items);
    void OnSaveScaledLayout(Connection& connection, int32_t houseId, std::optional<FurnitureLayout> items,
                            const ScaleList& scales);
    void OnResetLayout(Connection& connection, int32_t houseId);
    void OnSaveFinish(Connection& connection, int32_t houseId, RoomFinishes finishes);

    std::optional<HousingMessage> RefuseLayoutChange(const Connection& connection, const HouseRecord& record);
    std::optional<HousingMessage> RefuseFinishes(const Connection& connection, const HouseRecord& record,
                                                 RoomFinishes finishes);
    bool IsOwner(const Connection& connection, const HouseRecord& record) const;

    void ReplyLayout(const Connection& connection);
    void ConfirmLayoutTo(const Connection& connection, const HouseRecord& record);
    void SendLayout(const Connection& connection, const HouseRecord& record);
    void SendLayoutRpc(const Connection& connection, const HouseRecord& record, bool hashOnly);
    void SendFinish(const Connection& connection, const HouseRecord& record);
    const ServerLayout& GetServerLayout(const HouseRecord& record);
    Guest& GuestOf(const Connection& connection);

    HousingManager& m_housing;
    std::map<int, Guest> m_guests; // by client id
    std::map<int, ServerLayout> m_serverLayouts;
};

} // namespace pimlet
