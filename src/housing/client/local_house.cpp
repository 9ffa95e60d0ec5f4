/*
 * Follows which house the local player is in, shows its furniture and finishes, and sends the
 * player's saves. Update looks for the house by the avatar's position, while EnterHouse sets it
 * ahead of the move so that the layout can load during the fade. SetLocalHouse shows a held or
 * cached layout at once and tells the server which hash it expects; the reply arrives in
 * OnLayoutReceived, with pieces or with a hash alone. Saves wait in m_heldSave until MaySaveNow
 * lets them go, and the state of the current room lives in m_room, which Leave resets.
 */
#include "housing/client/local_house.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/riding/platform_rider_sync.h"
#include "avatar/world/doors/door_marker.h"
#include "core/game_manager.h"
#include "engine/net/network_manager.h"
#include "housing/buildings/house_door.h"
#include "housing/decorator_hooks.h"
#include "housing/housing_manager.h"
#include "housing/rooms/house_interior.h"
#include "ui/settings/graphics_quality.h"

namespace pimlet {
namespace {

constexpr double LOCAL_HOUSE_CHECK_INTERVAL = 0.25;
// The avatar is still outside while the screen fades.
constexpr double ENTER_GRACE = 3;
constexpr float LAYOUT_WAIT_TIMEOUT = 6;
// A save that is never answered does not hold back the next one for ever.
constexpr double SAVE_ANSWER_TIMEOUT = 5;

bool HoldsLocalAvatar(const HouseInterior& interior) {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    return pimlet && interior.Contains(pimlet->Object().Position());
}

} // namespace

LocalHouse::LocalHouse(HousingManager& housing)
    : RpcClient_Layout(&housing, 11, this, &LocalHouse::OnLayoutReceived),
      RpcClient_Finish(&housing, 19, this, &LocalHouse::OnFinishReceived),
      RpcClient_ScaledLayout(&housing, 20, this, &LocalHouse::OnScaledLayoutReceived),
      m_housing(housing) {}

HouseInterior* LocalHouse::Interior() const {
    return m_housing.TryGetInterior(m_houseId);
}

bool LocalHouse::IsLocalLayoutShown(int houseId) const {
    // A cached or held layout on show is enough, so a known house does not wait for the server.
    return IsLocal(houseId) && (m_room.received || m_room.shownHash != LayoutCodec::NO_LAYOUT_HASH);
}

void LocalHouse::Start() {
    GraphicsQuality::Changed().Connect(this, &LocalHouse::ApplyLights);
    m_layoutCache.Load(m_housing.ServerAddress(), [this](int houseId) {
        const HouseInterior* interior = m_housing.TryGetInterior(houseId);
        // A house without an interior gives null, and the cache then drops its entry.
        return interior ? &interior->DefaultLayout() : nullptr;
    });
    // A player who leaves the server waits for a held save to go, and for the answer to a layout that has gone.
    m_housing.Network().HoldsLeave().Connect(this, [this](bool& held) { held = held || IsSaveUnfinished(); });
}

void LocalHouse::Stop() {
    GraphicsQuality::Changed().Disconnect(this);
    m_housing.Network().HoldsLeave().Disconnect(this);
    if (m_heldSave)
        Log::Warning("[Housing] House #{}: the connection ended before the last save could be sent",
                     m_heldSave->houseId);
    // Leave spares a room that the avatar still stands in, so the loop below closes every room
    // that was opened.
    Leave();
    // The list is emptied first, and a reference whose room is already gone is skipped.
    for (Ref<HouseInterior> room : std::exchange(m_openRooms, {})) {
        if (room) Close(*room);
    }
    m_lockedUntil = 0;
    m_heldSave.reset();
    m_unansweredSaveSince.reset();
    m_nextSaveTime = 0;
    // What the server supports is learned from its messages, so the next connection has to learn
    // it afresh.
    m_finishesSupported = m_scalesSupported = false;
    m_layoutCache.Flush();
}

void LocalHouse::Update() {
    // These two run on every update, ahead of the interval that limits the search for the house.
    SendHeldSave();
    m_layoutCache.Update();
    if (Clock::Time() < m_nextCheck) return;
    m_nextCheck = Clock::Time() + LOCAL_HOUSE_CHECK_INTERVAL;
    // While the lock lasts, the avatar's position would still say that it is outside and undo what
    // EnterHouse has set.
    if (Clock::Time() >= m_lockedUntil) Track();
    CloseRoomsLeftBehind();
}

void LocalHouse::Track() {
    // As long as the avatar is inside the current room, no other house is searched for.
    if (Interior() && HoldsLocalAvatar(*Interior())) return;
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    SetLocalHouse(pimlet ? m_housing.TryFindHouseAt(pimlet->Object().Position()).value_or(NO_HOUSE) : NO_HOUSE);
}

void LocalHouse::CloseRoomsLeftBehind() {
    // A room stays open while it is the current one or still holds the avatar. Rooms that no
    // longer exist leave the list without being closed.
    std::erase_if(m_openRooms, [this](Ref<HouseInterior> room) {
        if (room && (room.Get() == Interior() || HoldsLocalAvatar(*room))) return false;
        if (room) Close(*room);
        return true;
    });
}

void LocalHouse::SetLocalHouse(int houseId) {
    if (houseId == m_houseId) return;
    // Leave needs the old m_houseId to find the room to empty, so the new id is set after it.
    Leave();
    m_houseId = houseId;

    uint32_t expectedHash = LayoutCodec::NO_LAYOUT_HASH;
    if (HouseInterior* interior = Interior()) {
        const HouseLayoutCache::Entry* cached = m_layoutCache.TryGet(houseId);
        // A held save is newer than the cache, so it is shown in its place.
        if (const FurnitureLayout* held = HeldItems(houseId)) {
            ShowLocal(*held, LayoutCodec::ComputeLayoutHash(*held));
        } else if (cached) {
            ShowLocal(cached->Items, cached->Hash);
        }
        if (const RoomFinishes* held = HeldFinishes(houseId)) {
            m_room.finishes = *held;
            if (!IHouseDecorator::IsDecorating()) ShowLocalFinish();
        }
        // The expected hash is that of the cache or the default layout even when a held save is on
        // show, as the server does not have that save yet.
        expectedHash = cached ? cached->Hash : LayoutCodec::ComputeLayoutHash(interior->DefaultLayout());
        interior->SetOpen(true);
        m_openRooms.push_back(interior);
        ApplyLights();
    }
    // This is sent for NO_HOUSE too, with NO_LAYOUT_HASH, so the server also learns that the
    // player has left.
    m_housing.Layouts().RpcServer_SetVisitedHouse(houseId, expectedHash);
}

// On the way home from another house the avatar stays in the room it leaves until the screen is black, and so does
// the furniture: the room is emptied when it is closed.
void LocalHouse::Leave() {
    if (HouseInterior* interior = Interior(); interior && !HoldsLocalAvatar(*interior)) Empty(*interior);
    m_houseId = NO_HOUSE;
    m_room = {};
}

void LocalHouse::Empty(HouseInterior& room) {
    room.ClearLayout();
    room.SetRealtimeLights(false);
}

void LocalHouse::Close(HouseInterior& room) {
    Empty(room);
    room.SetOpen(false);
}

void LocalHouse::ApplyLights() {
    if (HouseInterior* interior = Interior()) interior->SetRealtimeLights(GraphicsQuality::HouseRealtimeLights());
}

bool LocalHouse::EnterHouse(HouseDoor& door) {
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet || !door.Marker() || !door.Interior()) return false;

    // The check may run after this call has returned, so it holds a reference that can be tested.
    // With the manager gone it reports ready, which ends the wait.
    const auto isReady = [housing = Ref(&m_housing), houseId = door.HouseId()] {
        return !housing || housing->Local().IsLocalLayoutShown(houseId);
    };
    const auto onTimeout = [] { HousingManager::ShowMessage(HousingMessage::LayoutSlow); };
    if (!door.Marker()->TryEnterTo(pimlet, &door.Interior()->ArrivalPoint(), isReady, LAYOUT_WAIT_TIMEOUT, onTimeout))
        return false;

    // Set only once the door has accepted the entry: a refusal leaves the current house as it was.
    SetLocalHouse(door.HouseId());
    m_lockedUntil = Clock::Time() + ENTER_GRACE;
    return true;
}

bool LocalHouse::GoHome() {
    HouseDoor* home = m_housing.TryGetLocalHome();
    if (!home) return false;
    // A player without a home gets a silent false above; one whose home cannot be entered right
    // now is told so.
    if (!home->Marker() || !home->Interior() || !DoorMarker::CanStartTransition()) {
        HousingManager::ShowMessage(HousingMessage::TooFast);
        return false;
    }
    NetworkedPimlet& pimlet = *GameManager::LocalPimlet();
    // The avatar is released from its platform and its anchor before the door is asked to move it.
    if (auto* rider = pimlet.Object().Get<PlatformRiderSync>()) rider->DetachFromPlatform();
    pimlet.Character().SetPropAnchored(false);
    return EnterHouse(*home);
}

void LocalHouse::RequestSave(int houseId, std::optional<FurnitureLayout> items, std::optional<RoomFinishes> finishes) {
    if (!m_housing.IsClient()) return;
    // Finishes are dropped until OnFinishReceived has shown that the server knows them, so a
    // request with nothing else ends here.
    if (finishes && !m_finishesSupported) finishes.reset();
    if (finishes && IsLocal(houseId)) m_room.finishes = *finishes;
    if (!items && !finishes) return;

    // There is one held save. A request for the same house replaces only the parts it brings, so a
    // layout followed by finishes goes out as both; a request for another house starts a new one.
    if (!m_heldSave || m_heldSave->houseId != houseId) m_heldSave = HeldSave{houseId, {}, {}};
    if (items) m_heldSave->items = std::move(items);
    if (finishes) m_heldSave->finishes = finishes;
    // Until it has gone and been answered, the editor would open on the layout before it.
    if (m_heldSave->items && IsLocal(houseId)) m_room.received = false;
    SendHeldSave();
}

const FurnitureLayout* LocalHouse::HeldItems(int houseId) const {
    return m_heldSave && m_heldSave->houseId == houseId && m_heldSave->items ? &*m_heldSave->items : nullptr;
}

const RoomFinishes* LocalHouse::HeldFinishes(int houseId) const {
    return m_heldSave && m_heldSave->houseId == houseId && m_heldSave->finishes ? &*m_heldSave->finishes : nullptr;
}

// An unanswered save counts only until its timeout, so a silent server cannot hold back the
// player's leaving for good.
bool LocalHouse::IsSaveUnfinished() const {
    return m_heldSave ||
           (m_unansweredSaveSince && Clock::UnscaledTime() < *m_unansweredSaveSince + SAVE_ANSWER_TIMEOUT);
}

bool LocalHouse::MaySaveNow() const {
    // A layout sent at 100 seconds holds the next save until 105 if no answer comes. An answer
    // clears the mark, and m_nextSaveTime decides from then on.
    if (m_unansweredSaveSince) return Clock::UnscaledTime() >= *m_unansweredSaveSince + SAVE_ANSWER_TIMEOUT;
    return Clock::UnscaledTime() >= m_nextSaveTime;
}

// The finishes go with the layout that they were saved with; they have a limit of their own that passes with its.
void LocalHouse::SendHeldSave() {
    if (!m_heldSave || !MaySaveNow()) return;
    // The held save is cleared before anything is sent, so that HeldItems no longer finds it and
    // the server's reply counts as received.
    HeldSave save = std::move(*std::exchange(m_heldSave, std::nullopt));
    if (save.items) {
        // Only a layout starts the wait for an answer; finishes sent alone do not.
        m_unansweredSaveSince = Clock::UnscaledTime();
        SendLayout(save.houseId, std::move(*save.items));
    }
    if (save.finishes) m_housing.Layouts().RpcServer_SaveFinish(save.houseId, *save.finishes);
}

void LocalHouse::SendLayout(int houseId, FurnitureLayout items) {
    // The sizes are reset before the hash is taken, so that the hash is of the very layout that is
    // sent.
    if (!m_scalesSupported) {
        for (FurnitureItem& item : items) item.Scale = FurnitureItem::SCALE_AS_BUILT;
    }
    if (IsLocal(houseId)) {
        m_room.shownHash = LayoutCodec::ComputeLayoutHash(items);
        // Kept so that TryResolveLayout can find the pieces if the server confirms the save by its
        // hash alone.
        m_room.pendingSave = {items, m_room.shownHash};
        m_room.received = false;
    }
    if (m_scalesSupported) {
        m_housing.Layouts().RpcServer_SaveScaledLayout(houseId, items, LayoutCodec::GetScales(items));
    } else {
        m_housing.Layouts().RpcServer_SaveLayout(houseId, items);
    }
}

// The server's limit counts from when it handled the request, which is before its answer arrives here.
void LocalHouse::OnAnswer() {
    // An answer with no layout save outstanding leaves the time of the next save as it is.
    if (!std::exchange(m_unansweredSaveSince, std::nullopt)) return;
    m_nextSaveTime = Clock::UnscaledTime() + HouseOwnership::REQUEST_COOLDOWN;
}

void LocalHouse::RequestResetLayout(int houseId) {
    if (m_housing.IsClient()) m_housing.Layouts().RpcServer_ResetLayout(houseId);
}

// Shows the last layout received from the server, and unlike ShowLocal does so while decorating
// too.
void LocalHouse::ShowLocalLayout() {
    if (!Interior()) return;
    Interior()->ShowLayout(m_room.layout);
    m_room.shownHash = m_room.layoutHash;
}

void LocalHouse::ShowLocalFinish() {
    if (Interior()) Interior()->ApplyFinish(m_room.finishes);
}

void LocalHouse::ShowLocal(FurnitureSpan items, uint32_t hash) {
    // While decorating, the room keeps what the editor shows. m_room.shownHash stays as well, so
    // it goes on naming the layout that was last shown. Callers make sure that there is an
    // interior.
    if (IHouseDecorator::IsDecorating()) return;
    Interior()->ShowLayout(items);
    m_room.shownHash = hash;
}

void LocalHouse::OnScaledLayoutReceived(int32_t houseId, uint32_t hash, std::optional<FurnitureLayout> items,
                                        const ScaleList& scales) {
    // The arrival of this message is what tells that the server takes sizes, and SendLayout relies
    // on it.
    m_scalesSupported = true;
    if (items && !LayoutCodec::ApplyScales(*items, scales))
        Log::Warning("[Housing] House #{}: sizes for missing pieces (of {}), shown as built", houseId, items->size());
    OnLayoutReceived(houseId, hash, std::move(items));
}

void LocalHouse::OnLayoutReceived(int32_t houseId, uint32_t hash, std::optional<FurnitureLayout> items) {
    const HouseInterior* interior = m_housing.TryGetInterior(houseId);
    if (!interior) return;
    // No pieces means that the server only named a hash. If nothing here matches it, the house is
    // requested again with NO_LAYOUT_HASH, which claims no known layout.
    if (IsLocal(houseId) && !items) {
        items = TryResolveLayout(hash);
        if (!items) m_housing.Layouts().RpcServer_SetVisitedHouse(houseId, LayoutCodec::NO_LAYOUT_HASH);
    }
    if (!items) return;
    // Cached before the check for the local house, so a layout that arrives after the player has
    // moved on still serves the next visit.
    m_layoutCache.Set(houseId, *items, hash, interior->DefaultLayout());
    if (!IsLocal(houseId)) return;

    m_room.layout = std::move(*items);
    m_room.layoutHash = hash;
    // A held save is newer than anything the server has.
    m_room.received = !HeldItems(houseId);
    m_room.pendingSave.reset();
    // A layout already on show is not built again when the server confirms it.
    if (hash != m_room.shownHash && m_room.received) ShowLocal(m_room.layout, hash);
}

std::optional<FurnitureLayout> LocalHouse::TryResolveLayout(uint32_t hash) const {
    if (hash == LayoutCodec::NO_LAYOUT_HASH) return std::nullopt;
    // The pending save comes first, as the cache still has the layout before it. The default
    // layout comes last, for a house that was never cached.
    if (m_room.pendingSave && m_room.pendingSave->Hash == hash) return m_room.pendingSave->Items;
    if (const auto* cached = m_layoutCache.TryGet(m_houseId); cached && cached->Hash == hash) return cached->Items;
    const FurnitureLayout& defaultLayout = Interior()->DefaultLayout();
    if (LayoutCodec::ComputeLayoutHash(defaultLayout) == hash) return defaultLayout;
    return std::nullopt;
}

void LocalHouse::OnFinishReceived(int32_t houseId, RoomFinishes finishes) {
    // Noted for a reply about any house, as it tells about the server and not about the room.
    m_finishesSupported = true;
    if (!IsLocal(houseId)) return;
    // A held save is newer than anything the server has.
    const RoomFinishes* held = HeldFinishes(houseId);
    m_room.finishes = held ? *held : finishes;
    if (!IHouseDecorator::IsDecorating()) ShowLocalFinish();
}

} // namespace pimlet
