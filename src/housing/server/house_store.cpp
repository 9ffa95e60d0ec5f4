/*
 * Keeps the house records in memory and writes them to the save file in the background.
 * LoadRecords fills the map; a file it can't read blocks saving, so that the houses in it are not
 * overwritten by an empty list. Changes call MarkDirty, and SaveIfDue, which has to be called
 * regularly, starts the write when its time has come and picks up the result, with another try
 * after a failure. SaveNow skips the delay and waits for the outcome.
 */
#include "housing/server/house_store.h"

#include <algorithm>

#include "core/saves/save_lock.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "housing/catalogues/room_finish_database.h"
#include "housing/layout_codec.h"

namespace pimlet {
namespace {

struct SavedHouse {
    int32_t HouseId = 0;
    uint64_t OwnerKeyHash = 0;
    std::string OwnerName;
    bool HasLayout = false;
    std::string Pieces;
    std::string ClaimedAt;
    std::string OwnerLastSeen;
    uint8_t WallFinish = 0;
    uint8_t FloorFinish = 0;

    void Store(StoredFields& fields) {
        fields("HouseId", HouseId)("OwnerKeyHash", OwnerKeyHash)("OwnerName", OwnerName);
        fields("HasLayout", HasLayout)("Pieces", Pieces)("ClaimedAt", ClaimedAt)("OwnerLastSeen", OwnerLastSeen);
        fields("WallFinish", WallFinish)("FloorFinish", FloorFinish);
    }
};

// Filled by position, so the order must follow the fields of SavedHouse; swapping the two dates
// would still compile.
SavedHouse ToSaved(const HouseRecord& record) {
    return {record.HouseId,
            record.OwnerKeyHash,
            record.OwnerName,
            record.HasLayout,
            record.HasLayout ? LayoutCodec::EncodeLayout(record.Items) : "",
            record.ClaimedAt,
            record.OwnerLastSeen,
            record.Finishes.wall,
            record.Finishes.floor};
}

uint8_t KnownFinish(RoomSurface surface, uint8_t id) {
    return RoomFinishDatabase::IsValid(surface, id) ? id : RoomFinishDatabase::ORIGINAL;
}

HouseRecord ToRecord(const SavedHouse& saved, FurnitureLayout items) {
    // An owned house without a date counts from this load on. Left empty, the date would not parse
    // and FreeInactiveHouses would pass the house over until its owner came back.
    const bool neverSeen = saved.OwnerKeyHash != 0 && saved.OwnerLastSeen.empty();
    return {saved.HouseId,
            saved.OwnerKeyHash,
            saved.OwnerName,
            saved.HasLayout,
            std::move(items),
            saved.ClaimedAt,
            neverSeen ? HouseStore::Now() : saved.OwnerLastSeen,
            {KnownFinish(RoomSurface::Wall, saved.WallFinish), KnownFinish(RoomSurface::Floor, saved.FloorFinish)}};
}

} // namespace

std::string HouseStore::Now() {
    return Clock::UtcNow().Format(DATE_FORMAT);
}

std::optional<DateTime> HouseStore::ParseDate(std::string_view text) {
    // Equal length keeps each substr below inside the text. A field is read from the place its
    // letters have in DATE_FORMAT, and one that is no number counts as 0.
    if (text.size() != DATE_FORMAT.size()) return std::nullopt;
    const auto field = [&](std::string_view name) {
        return ParseNumber<int>(text.substr(DATE_FORMAT.find(name), name.size())).value_or(0);
    };
    const DateTime date = DateTime::From({field("yyyy"), field("MM"), field("dd"), field("HH"), field("mm")});
    // Whatever was malformed or out of range does not read the same when it is written again.
    return date.Format(DATE_FORMAT) == text ? std::optional(date) : std::nullopt;
}

void HouseStore::LoadRecords() {
    m_records.clear();
    m_saveBlocked = false;
    m_changesToSave = false;

    const bool hasHouses = m_file.KeyExists(SAVE_KEY);
    const auto houses = hasHouses ? m_file.TryLoad<std::vector<std::optional<SavedHouse>>>(SAVE_KEY) : std::nullopt;
    // Asked before hasHouses, because a file that failed to read must not pass for one without
    // houses.
    if (m_file.ReadFailed()) return BlockSaving("it could not be accessed");
    if (m_file.LeftUnreadable()) return BlockSaving("it could not be read, and no backup could take its place");
    if (!hasHouses) return;
    if (!houses) return BlockSaving("its houses could not be read");

    // Collected apart, so a layout that fails to decode halfway leaves m_records empty and not
    // partly filled.
    std::map<int, HouseRecord> records;
    for (const std::optional<SavedHouse>& house : *houses) {
        if (!house) continue;
        auto items = LayoutCodec::TryDecodeLayout(house->Pieces);
        if (!items) return BlockSaving(fmt::format("the furniture of house #{} could not be read", house->HouseId));
        records[house->HouseId] = ToRecord(*house, std::move(*items));
    }
    m_records = std::move(records);
    Log::Info("[Housing] Loaded {} house record(s) from {}", m_records.size(), m_file.FilePath());
}

void HouseStore::BlockSaving(std::string_view reason) {
    m_saveBlocked = true;
    Log::Error(
        "[Housing] {}: {}. HOUSES ARE FROZEN (claims, saves and releases refused) until the file is fixed and "
        "the server restarted. Copy: {}",
        m_file.FilePath(), reason, m_file.SetAsideUnreadable(".unreadable-"));
}

HouseRecord* HouseStore::TryGetRecord(int houseId) {
    const auto found = m_records.find(houseId);
    return found == m_records.end() ? nullptr : &found->second;
}

HouseRecord& HouseStore::GetOrCreateRecord(int houseId) {
    HouseRecord& record = m_records[houseId];
    record.HouseId = houseId;
    return record;
}

HouseRecord* HouseStore::TryGetRecordOwnedBy(uint64_t ownerKeyHash) {
    for (auto& [houseId, record] : m_records) {
        if (!record.IsFree() && record.OwnerKeyHash == ownerKeyHash) return &record;
    }
    return nullptr;
}

void HouseStore::MarkDirty() {
    // Only the first change sets the time; later ones join the same save. If the delay were 5 s,
    // changes at 100 and 103 would both be saved at 105.
    if (!std::exchange(m_changesToSave, true)) m_saveTime = Clock::UnscaledTime() + SAVE_DELAY;
}

void HouseStore::SaveSoonAndTell() {
    MarkDirty();
    m_tellNextSave = true;
    m_saveTime = std::min(m_saveTime, Clock::UnscaledTime());
}

void HouseStore::SaveIfDue() {
    if (Clock::UnscaledTime() >= m_saveTime) StartSaving();
    // Waited for, so that whoever was told of a failure hears that it was written after all.
    if (m_awaitingResult) m_file.FinishSaving();
    // Without anyone waiting, the failure of a background save is noticed here on a later call.
    if (m_file.TakeFailedSave(SAVE_KEY)) {
        const bool told = std::exchange(m_awaitingResult, false);
        RetryLater();
        if (told) SaveResult(false);
    } else if (std::exchange(m_awaitingResult, false)) {
        // SaveFailing is raised once at the start of a run of failures and once when it ends, not
        // for each try.
        if (std::exchange(m_saveFailing, false)) {
            Log::Info("[Housing] {} written after all", m_file.FilePath());
            SaveFailing(false);
        }
        SaveResult(true);
    }
}

bool HouseStore::SaveNow() {
    m_file.FinishSaving();
    // An earlier save that failed in the background means its changes are still unwritten, so they
    // are saved again along with the new ones.
    m_changesToSave |= m_file.TakeFailedSave(SAVE_KEY);
    StartSaving();
    m_file.FinishSaving();
    m_awaitingResult = false; // what becomes of it is the caller's to tell
    if (!m_file.TakeFailedSave(SAVE_KEY)) return true;
    m_changesToSave = true;
    return false;
}

void HouseStore::StartSaving() {
    if (!std::exchange(m_changesToSave, false) || !SaveLock::CanSave()) return;
    // Nothing is written over a file that could not be read; the changes stay pending.
    if (m_saveBlocked) return RetryLater();

    std::vector<SavedHouse> houses;
    for (const auto& [houseId, record] : m_records) {
        // A free house without layout or finishes holds nothing that GetOrCreateRecord wouldn't
        // give anew, so it is left out.
        if (!record.IsFree() || record.HasLayout || record.Finishes != RoomFinishes{})
            houses.push_back(ToSaved(record));
    }
    m_file.SaveInBackground({{SAVE_KEY, std::move(houses)}});
    // During a run of failures the result is awaited even if nobody asked, so that its end can be
    // told.
    m_awaitingResult = m_saveFailing || std::exchange(m_tellNextSave, false);
}

void HouseStore::RetryLater() {
    Log::Error("[Housing] Could not save {}, retrying in {} s", m_file.FilePath(), SAVE_RETRY_DELAY);
    if (!m_saveBlocked && !std::exchange(m_saveFailing, true)) SaveFailing(true);
    m_changesToSave = true;
    m_saveTime = Clock::UnscaledTime() + SAVE_RETRY_DELAY;
}

} // namespace pimlet
