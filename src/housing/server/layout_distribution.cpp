/*
 * Clients say which house they are in and ask to save or reset its layout or finishes, and the
 * answers go out from here. A visit is noted in m_guests and answered at once or by
 * SendPendingLayoutReplies. A change passes the refusal checks, is written to the HouseRecord,
 * marks the store dirty and is then sent to the house's visitors. m_serverLayouts caches what is
 * sent, so a changed layout has to drop its entry before the next send. The hash kept for each
 * guest decides whether the items travel or only their hash.
 */
#include "housing/server/layout_distribution.h"

#include "engine/base/clock.h"
#include "engine/net/network_manager.h"
#include "housing/catalogues/furniture_database.h"
#include "housing/catalogues/room_finish_database.h"
#include "housing/housing_manager.h"
#include "housing/rooms/house_interior.h"

namespace pimlet {
namespace {

constexpr GameVersion FINISH_MIN_VERSION{4, 2, 3};
constexpr GameVersion SCALE_MIN_VERSION{4, 2, 3};

// Angles are whole degrees from 0 to 359, so 360 and -1 are refused instead of being wrapped.
bool IsValidAngle(int16_t degrees) {
    return degrees >= 0 && degrees < 360;
}

} // namespace

// The calls accept any client, so each handler that changes a house has to check the owner itself.
LayoutDistribution::LayoutDistribution(HousingManager& housing)
    : RpcServer_SetVisitedHouse(&housing, 10, From::AnyClient, this, &LayoutDistribution::OnSetVisitedHouse),
      RpcServer_SaveLayout(&housing, 14, From::AnyClient, this, &LayoutDistribution::SaveLayout_Server),
      RpcServer_ResetLayout(&housing, 15, From::AnyClient, this, &LayoutDistribution::OnResetLayout),
      RpcServer_SaveFinish(&housing, 18, From::AnyClient, this, &LayoutDistribution::OnSaveFinish),
      RpcServer_SaveScaledLayout(&housing, 21, From::AnyClient, this, &LayoutDistribution::OnSaveScaledLayout),
      m_housing(housing) {}

// The count is compared first, so a list that is too long is refused without a walk over its
// items. An unknown CatalogId fails before its data is used. An empty layout is valid.
bool LayoutDistribution::IsValidLayout(const HouseInterior& interior, FurnitureSpan items) {
    return std::ssize(items) <= interior.MaxItems() && std::ranges::all_of(items, [&](const FurnitureItem& item) {
               const FurnitureData* data = FurnitureDatabase::Find(item.CatalogId);
               return data && interior.IsValidLocalPosition(item.LocalPosition(), data->Surface) &&
                      IsValidAngle(item.Yaw) && IsValidAngle(item.Roll) &&
                      FurnitureItem::IsValidScale(item.Scale, data->IsResizable());
           });
}

void LayoutDistribution::Reset() {
    m_guests.clear();
    m_serverLayouts.clear();
}

// This also drops the client's waiting times and known hash. A later call under the same id starts
// from a default Guest.
void LayoutDistribution::Forget(const Connection& connection) {
    m_guests.erase(connection.ClientId());
}

// Creates the entry when the client has none. IsVisiting uses find instead, so that a mere
// question adds no guest.
LayoutDistribution::Guest& LayoutDistribution::GuestOf(const Connection& connection) {
    return m_guests[connection.ClientId()];
}

bool LayoutDistribution::IsVisiting(const Connection& connection, int houseId) const {
    const auto guest = m_guests.find(connection.ClientId());
    // A guest outside has NO_HOUSE as its house, so without the middle test everyone outside would
    // count as visiting NO_HOUSE.
    return guest != m_guests.end() && houseId != NO_HOUSE && guest->second.house == houseId;
}

std::vector<Connection*> LayoutDistribution::Visitors(int houseId) const {
    std::vector<Connection*> visitors;
    for (const auto& [clientId, guest] : m_guests) {
        Connection* connection = guest.house == houseId ? m_housing.Network().Server().Find(clientId) : nullptr;
        if (connection && connection->IsActive()) visitors.push_back(connection);
    }
    return visitors;
}

// An unknown house counts as leaving and cancels a reply still waiting, so awaitsReply is true
// only together with a house that has a door. Quick changes share one reply: after a reply at
// 10.0, visits at 10.1 and 10.3 only overwrite the guest, and the first SendPendingLayoutReplies
// from 10.5 on answers for the later house.
void LayoutDistribution::OnSetVisitedHouse(Connection& connection, int32_t houseId, uint32_t expectedHash) {
    const bool isInside = m_housing.TryGetDoor(houseId) != nullptr;
    Guest& guest = GuestOf(connection);
    guest.house = isInside ? houseId : NO_HOUSE;
    guest.knownLayoutHash = expectedHash;
    guest.awaitsReply = isInside;
    if (isInside && Clock::UnscaledTime() >= guest.nextLayoutReplyTime) ReplyLayout(connection);
}

void LayoutDistribution::SendPendingLayoutReplies() {
    for (const auto& [clientId, guest] : m_guests) {
        if (!guest.awaitsReply || Clock::UnscaledTime() < guest.nextLayoutReplyTime) continue;
        const Connection* connection = m_housing.Network().Server().Find(clientId);
        // ReplyLayout changes this guest through GuestOf while the loop runs. That is sound
        // because the entry exists already, so nothing is inserted. A connection that is not
        // active keeps its flag and is tried again at the next call.
        if (connection && connection->IsActive()) ReplyLayout(*connection);
    }
}

void LayoutDistribution::ReplyLayout(const Connection& connection) {
    Guest& guest = GuestOf(connection);
    guest.awaitsReply = false;
    guest.nextLayoutReplyTime = Clock::UnscaledTime() + LAYOUT_REPLY_INTERVAL;
    const HouseRecord& record = m_housing.Records().GetOrCreateRecord(guest.house);
    SendLayout(connection, record);
    SendFinish(connection, record);
}

void LayoutDistribution::OnSaveScaledLayout(Connection& connection, int32_t houseId,
                                            std::optional<FurnitureLayout> items, const ScaleList& scales) {
    // A missing layout goes on to SaveLayout_Server, which refuses it. The order matters, since
    // ApplyScales needs items to work on.
    if (!items || LayoutCodec::ApplyScales(*items, scales))
        return SaveLayout_Server(connection, houseId, std::move(items));

    m_housing.RpcClient_Message(connection, HousingMessage::LayoutRejected);
    // TryGetRecord is used so that a refused save does not create a record for whatever id was
    // sent.
    if (const HouseRecord* record = m_housing.Records().TryGetRecord(houseId)) ConfirmLayoutTo(connection, *record);
}

void LayoutDistribution::SaveLayout_Server(Connection& connection, int32_t houseId,
                                           std::optional<FurnitureLayout> items) {
    const HouseInterior* interior = m_housing.TryGetInterior(houseId);
    if (!interior) return;
    HouseRecord& record = m_housing.Records().GetOrCreateRecord(houseId);

    auto refusal = RefuseLayoutChange(connection, record);
    // The layout is examined only when nothing else speaks against the change, so the sender hears
    // the first reason. After a refusal the client is also told what the server holds, so it can
    // tell its own version from the valid one.
    if (!refusal && !(items && IsValidLayout(*interior, *items))) refusal = HousingMessage::LayoutRejected;
    if (refusal) {
        m_housing.RpcClient_Message(connection, *refusal);
        ConfirmLayoutTo(connection, record);
        return;
    }

    // Set even for an empty list: a room that was cleared on purpose stays empty, where false
    // would bring back the default furniture.
    record.HasLayout = true;
    record.Items = std::move(*items);
    // Must come before the sends below, or GetServerLayout would hand out the old items and hash.
    m_serverLayouts.erase(houseId);
    m_housing.Records().MarkDirty();

    if (IsVisiting(connection, houseId)) {
        // The sender already has these items. With the new hash noted as known, the loop below
        // sends it the hash alone, while other visitors get the items unless they know that hash
        // too. A sender who is not inside is missing from Visitors and is confirmed separately.
        GuestOf(connection).knownLayoutHash = GetServerLayout(record).Hash;
    } else {
        ConfirmLayoutTo(connection, record);
    }
    for (const Connection* visitor : Visitors(houseId)) SendLayout(*visitor, record);
    m_housing.RpcClient_Message(connection, HousingMessage::LayoutSaved);
}

void LayoutDistribution::OnResetLayout(Connection& connection, int32_t houseId) {
    if (!m_housing.TryGetDoor(houseId)) return;
    const auto refusal = RefuseLayoutChange(connection, m_housing.Records().GetOrCreateRecord(houseId));
    // The result can be ignored, because the door and the freeze were both checked just before.
    if (!refusal) ResetLayout_Server(houseId);
    m_housing.RpcClient_Message(connection, refusal.value_or(HousingMessage::LayoutReset));
}

// Checks neither the owner nor the request rate. OnResetLayout does that before it calls.
LayoutDistribution::ResetResult LayoutDistribution::ResetLayout_Server(int houseId) {
    if (!m_housing.RequireServer() || !m_housing.TryGetDoor(houseId)) return ResetResult::NoSuchHouse;
    if (m_housing.Records().IsFrozen()) return ResetResult::Frozen;

    HouseRecord& record = m_housing.Records().GetOrCreateRecord(houseId);
    // With HasLayout false, GetServerLayout takes the interior's default. Visitors who already
    // know some layout then receive only its hash.
    record.HasLayout = false;
    record.Items.clear();
    record.Finishes = {};
    m_serverLayouts.erase(houseId);
    m_housing.Records().MarkDirty();
    for (const Connection* visitor : Visitors(houseId)) {
        SendLayout(*visitor, record);
        SendFinish(*visitor, record);
    }
    return ResetResult::Done;
}

void LayoutDistribution::OnSaveFinish(Connection& connection, int32_t houseId, RoomFinishes finishes) {
    if (!m_housing.TryGetDoor(houseId)) return;
    HouseRecord& record = m_housing.Records().GetOrCreateRecord(houseId);
    if (const auto refusal = RefuseFinishes(connection, record, finishes)) {
        m_housing.RpcClient_Message(connection, *refusal);
        if (IsVisiting(connection, houseId)) SendFinish(connection, record);
        return;
    }

    // Counted from each accepted request, even one that changes nothing. A refused one does not
    // extend the wait.
    GuestOf(connection).nextFinishTime = Clock::UnscaledTime() + HouseOwnership::REQUEST_COOLDOWN;
    // The exchange stores the new finishes and returns the old ones. If they are equal, there is
    // nothing to write or send.
    if (std::exchange(record.Finishes, finishes) == finishes) return;
    m_housing.Records().MarkDirty();
    for (const Connection* visitor : Visitors(houseId)) SendFinish(*visitor, record);
}

std::optional<HousingMessage> LayoutDistribution::RefuseLayoutChange(const Connection& connection,
                                                                     const HouseRecord& record) {
    if (m_housing.Records().IsFrozen()) return HousingMessage::Unavailable;
    if (m_housing.Ownership().IsTooFast(connection)) return HousingMessage::TooFast;
    if (!IsOwner(connection, record)) return HousingMessage::NotOwner;
    return std::nullopt;
}

// Finishes have a limit of their own, because the editor saves them together with the layout.
std::optional<HousingMessage> LayoutDistribution::RefuseFinishes(const Connection& connection,
                                                                 const HouseRecord& record, RoomFinishes finishes) {
    if (m_housing.Records().IsFrozen()) return HousingMessage::Unavailable;
    if (Clock::UnscaledTime() < GuestOf(connection).nextFinishTime) return HousingMessage::TooFast;
    if (!IsOwner(connection, record)) return HousingMessage::NotOwner;
    if (!RoomFinishDatabase::IsValid(RoomSurface::Wall, finishes.wall) ||
        !RoomFinishDatabase::IsValid(RoomSurface::Floor, finishes.floor))
        return HousingMessage::LayoutRejected;
    return std::nullopt;
}

bool LayoutDistribution::IsOwner(const Connection& connection, const HouseRecord& record) const {
    // A free house has no owner, so its stored hash is not even compared.
    return !record.IsFree() && record.OwnerKeyHash == m_housing.Ownership().GetOwnerKeyHash(connection);
}

// Someone outside gets only the hash, and knownLayoutHash stays as it is, because it belongs to
// the house being visited.
void LayoutDistribution::ConfirmLayoutTo(const Connection& connection, const HouseRecord& record) {
    if (IsVisiting(connection, record.HouseId)) {
        SendLayout(connection, record);
    } else {
        SendLayoutRpc(connection, record, true);
    }
}

// A client builds a default layout itself. If its own differs, it asks again without a hash.
void LayoutDistribution::SendLayout(const Connection& connection, const HouseRecord& record) {
    const ServerLayout& layout = GetServerLayout(record);
    // The new hash is noted as the old one is read. If the client knew A and the layout is now B,
    // it gets the items, or only the hash when B is a default. With NO_LAYOUT_HASH it always gets
    // the items, which ends the exchange when its own default differs.
    const uint32_t known = std::exchange(GuestOf(connection).knownLayoutHash, layout.Hash);
    const bool hashOnly = known != LayoutCodec::NO_LAYOUT_HASH && (known == layout.Hash || layout.IsDefault);
    SendLayoutRpc(connection, record, hashOnly);
}

void LayoutDistribution::SendLayoutRpc(const Connection& connection, const HouseRecord& record, bool hashOnly) {
    const ServerLayout& layout = GetServerLayout(record);
    // No value means that only the hash is sent. An empty list is different: it is a room without
    // furniture.
    const auto items = hashOnly ? std::nullopt : std::optional(layout.Items);
    const LocalHouse& receiver = m_housing.Local();
    if (HousingManager::IsClientAtLeast(connection, SCALE_MIN_VERSION)) {
        receiver.RpcClient_ScaledLayout(connection, record.HouseId, layout.Hash, items,
                                        hashOnly ? ScaleList() : layout.Scales);
    } else {
        receiver.RpcClient_Layout(connection, record.HouseId, layout.Hash, items);
    }
}

void LayoutDistribution::SendFinish(const Connection& connection, const HouseRecord& record) {
    if (HousingManager::IsClientAtLeast(connection, FINISH_MIN_VERSION))
        m_housing.Local().RpcClient_Finish(connection, record.HouseId, record.Finishes);
}

// The entry is built on first use and serves all visitors until a save, a ResetLayout_Server or
// Reset drops it. Items changed in a record by any other way would not be sent while an old entry
// exists. The reference is valid only until the entry is dropped.
const LayoutDistribution::ServerLayout& LayoutDistribution::GetServerLayout(const HouseRecord& record) {
    if (const auto cached = m_serverLayouts.find(record.HouseId); cached != m_serverLayouts.end())
        return cached->second;

    const HouseInterior* interior = m_housing.TryGetInterior(record.HouseId);
    const FurnitureLayout& items = record.HasLayout || !interior ? record.Items : interior->DefaultLayout();
    return m_serverLayouts[record.HouseId] = {items, LayoutCodec::GetScales(items),
                                              LayoutCodec::ComputeLayoutHash(items), !record.HasLayout};
}

} // namespace pimlet
