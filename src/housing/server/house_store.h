// The server's house records and their save file. A file that cannot be read freezes housing, so that nothing is
// ever written over what an operator could still repair.
#pragma once

#include "core/saves/save_file.h"
#include "engine/base/date_time.h"
#include "engine/base/signal.h"
#include "housing/server/house_record.h"

#include <map>

namespace pimlet {

class HouseStore {
public:
    static constexpr std::string_view SAVE_FILE = "Housing";
    static constexpr std::string_view SAVE_KEY = "HOUSE_SAVES";
    static constexpr std::string_view DATE_FORMAT = "yyyy-MM-dd HH:mm";
    static constexpr int SAVE_DELAY = 5;
    static constexpr int SAVE_RETRY_DELAY = 30;

    // UTC, as DATE_FORMAT.
    static std::string Now();
    static std::optional<DateTime> ParseDate(std::string_view text);

    void LoadRecords();
    bool IsFrozen() const { return m_saveBlocked; }
    std::string FilePath() const { return m_file.FilePath(); }

    std::map<int, HouseRecord>& All() { return m_records; }
    HouseRecord* TryGetRecord(int houseId);
    HouseRecord& GetOrCreateRecord(int houseId);
    HouseRecord* TryGetRecordOwnedBy(uint64_t ownerKeyHash);

    // The save follows the first unsaved change by SAVE_DELAY.
    void MarkDirty();
    // For whoever must know that a change is on the disk: the changes are written at the next update, and SaveResult
    // tells how that went.
    void SaveSoonAndTell();
    void SaveIfDue();
    // The last try, at a stop. False when changes could not be written.
    bool SaveNow();

    // True when a save has failed, and false when one was written after that.
    Signal<bool> SaveFailing;
    // Whether it was written, for each save asked for by SaveSoonAndTell and each retry after a failure, once it is
    // done. After SaveFailing.
    Signal<bool> SaveResult;

private:
    void StartSaving();
    void RetryLater();
    void BlockSaving(std::string_view reason);

    SaveFile m_file{std::string(SAVE_FILE), SaveFile::IfUnreadable::LeaveAlone};
    std::map<int, HouseRecord> m_records;
    bool m_saveBlocked = false;
    bool m_changesToSave = false;
    bool m_saveFailing = false;
    bool m_tellNextSave = false;
    // A save whose result is told: each retry after a failure, and one asked for.
    bool m_awaitingResult = false;
    double m_saveTime = 0;
};

} // namespace pimlet
