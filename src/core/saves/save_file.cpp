/*
 * Takes reads, writes and deletes through the same steps: let background saves finish, check the
 * file once per run, then use the store, trying again while another program holds the file. The
 * check backs up a file that parses, and tries to replace an unreadable or missing one from the
 * backup. Once set, m_readFailed and m_leftUnreadable stop writes and deletes until InitStatic. A
 * background save makes the check on the caller's thread but writes through TryWrite on the
 * writer's, so the other uses wait for that thread before they touch the store.
 */
#include "core/saves/save_file.h"

#include <fcntl.h>

#include <thread>

#include "core/saves/save_lock.h"
#include "engine/base/application.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/storage/background_writer.h"

namespace pimlet {
namespace {

// Built at the first call, so a static SaveFile in any source file can register itself whatever
// the order of static construction.
std::vector<SaveFile*>& AllFiles() {
    // Never freed: statics that are files leave it while the process exits.
    static auto& s_all = *new std::vector<SaveFile*>;
    return s_all;
}

bool IsFileInUse(const StorageError& error) {
    return error.kind == StorageError::Kind::InUse;
}
// Both kinds mean that the file could not be reached, not that its contents are bad, so neither
// may lead to quarantine.
bool IsAccessError(const StorageError& error) {
    return IsFileInUse(error) || error.kind == StorageError::Kind::Access;
}

// Ten attempts sleep at most nine times, 9 * 50 = 450 ms on the calling thread, before the last
// error is passed on. One attempt never sleeps, and other kinds of error pass at once. The
// operation may run several times, so it must bear repeating.
auto WithFileInUseRetries(int attempts, auto operation) {
    for (int attempt = 1;; ++attempt) {
        try {
            return operation();
        } catch (const StorageError& error) {
            if (!IsFileInUse(error) || attempt >= attempts) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(SaveFile::FILE_IN_USE_RETRY_DELAY_MS));
    }
}

} // namespace

SaveFile::SaveFile(std::string name, IfUnreadable ifUnreadable)
    : m_name(std::move(name)), m_ifUnreadable(ifUnreadable) {
    AllFiles().push_back(this);
}

SaveFile::~SaveFile() {
    std::erase(AllFiles(), this);
}

void SaveFile::InitStatic() {
    for (SaveFile* file : AllFiles()) {
        // The writer goes first, because its thread runs TryWrite, which uses the store and the
        // flags reset below.
        file->m_writer.reset();
        file->m_store.reset();
        file->m_readFailed = false;
        file->m_leftUnreadable = false;
        file->m_startupCheckDone = false;
        file->m_replacedBackup.reset();
    }
}

// SaveLock::Release calls this before it gives up the lock, so that no write from here lands once
// another copy owns the folder. A later SaveInBackground makes a new writer.
void SaveFile::FinishSavingAll() {
    for (SaveFile* file : AllFiles()) file->m_writer.reset();
}

std::string SaveFile::FilePath() const {
    return Application::DataDir() / (m_name + std::string(KeyValueFile::EXTENSION));
}
// The suffix follows the extension instead of replacing it, so SaveLock still finds the backup by
// its extension when it makes saves private.
std::string SaveFile::BackupFilePath() const {
    return FilePath().append(BACKUP_SUFFIX);
}

KeyValueFile& SaveFile::Store() {
    return m_store ? *m_store : m_store.emplace(FilePath());
}

bool SaveFile::KeyExists(std::string_view key) {
    PrepareForUse();
    // Asked again after a restore, or the caller would write its default over what the backup holds.
    for (bool restored = false;; restored = true) {
        try {
            return WithFileInUseRetries(Attempts(), [&] { return Store().Has(key); });
        } catch (const StorageError& error) {
            if (IsAccessError(error)) {
                Log::Error("[Save] {} could not be accessed, '{}' treated as missing (file left untouched): {}",
                           FilePath(), key, error.what());
                // Set before false reaches the caller, who may answer a missing key by saving a
                // default: TryWrite then refuses it.
                MarkReadFailed();
                return false;
            }
            // Only a restored backup is worth asking again, and only once: a second parse error
            // ends the loop without another quarantine.
            if (restored || !QuarantineSaveFile(error)) return false;
        }
    }
}

SaveValue SaveFile::Read(std::string_view key) {
    PrepareForUse();
    return WithFileInUseRetries(Attempts(), [&] { return Store().Load(key); });
}

// A missing key or a value of the wrong form is only logged; writing stops just when the file
// itself could not be reached.
void SaveFile::ReportFailedLoad(std::string_view key, const StorageError& error) {
    Log::Error("[Save] Failed to load '{}' from {}: {}", key, FilePath(), error.what());
    if (IsAccessError(error)) MarkReadFailed();
}

bool SaveFile::Write(std::string_view key, const SaveValue& value) {
    PrepareForUse();
    return TryWrite({{std::string(key), value}});
}

// Also runs on the background writer's thread.
bool SaveFile::TryWrite(const SaveValue::Record& values) {
    if (!SaveLock::CanSave() || m_readFailed || m_leftUnreadable) return false;
    try {
        WithFileInUseRetries(Attempts(), [&] { Store().Save(values); });
        return true;
    } catch (const StorageError& error) {
        Log::Error("[Save] Failed to save '{}' in {}: {}", values.back().first, FilePath(), error.what());
        return false;
    }
}

void SaveFile::SaveInBackground(std::initializer_list<PendingValue> values) {
    // PrepareForUse would wait for earlier saves, so only the check runs here. It must come before
    // Submit, or the backup would already hold what this run wrote.
    CheckSaveFileOnce();
    if (!m_writer) m_writer = std::make_unique<BackgroundWriter>(std::bind_front(&SaveFile::TryWrite, this));
    m_writer->Submit(values);
    if (Clock::IsManual()) FinishSaving();
}

void SaveFile::FinishSaving() {
    if (m_writer) m_writer->Finish();
}

bool SaveFile::TakeFailedSave(std::string_view key) {
    return m_writer && m_writer->TakeFailure(key);
}

void SaveFile::DeleteKey(std::string_view key) {
    PrepareForUse();
    if (!SaveLock::CanSave() || m_readFailed || m_leftUnreadable) return;
    try {
        WithFileInUseRetries(Attempts(), [&] { Store().Delete(key); });
    } catch (const StorageError& error) {
        Log::Error("[Save] Failed to delete '{}' in {}: {}", key, FilePath(), error.what());
    }
}

std::string SaveFile::CopyAside(std::string_view suffix) const {
    if (!SaveLock::CanSave()) return fmt::format("(not copied: {})", SaveLock::WhyNothingIsSaved());
    // A separate object, because this method is const and Store() may have to create m_store.
    if (!KeyValueFile(FilePath()).Exists()) return "(not copied: there is no such file)";
    std::string copy = TimeStampedPath(suffix);
    try {
        WriteDurableCopy(FilePath(), copy);
        return copy;
    } catch (const StorageError& error) {
        return fmt::format("(copy failed: {})", error.what());
    }
}

void SaveFile::PrepareForUse() {
    FinishSaving();
    CheckSaveFileOnce();
}

void SaveFile::CheckSaveFileOnce() {
    // The flag is set before anything is tried, so a check that fails is not repeated, and a copy
    // that may not save skips it for good.
    if (std::exchange(m_startupCheckDone, true) || !SaveLock::CanSave()) return;
    if (!Store().Exists()) {
        TryRestoreBackup();
        return;
    }
    try {
        WithFileInUseRetries(Attempts(), [&] { return Store().Keys(); });
    } catch (const StorageError& error) {
        if (IsAccessError(error)) {
            Log::Error("[Save] {} could not be accessed at startup, not checked: {}", FilePath(), error.what());
        } else {
            QuarantineSaveFile(error);
        }
        return;
    }
    // Reached only when the file has parsed, so a broken file never replaces the last good backup.
    BackUp();
}

void SaveFile::BackUp() {
    try {
        std::optional<std::string> replaced;
        if (KeyValueFile(BackupFilePath()).Exists()) replaced = ReadFile(BackupFilePath());
        WriteDurableCopy(FilePath(), BackupFilePath());
        // Set only after the copy has succeeded. The outer optional then says that this run wrote
        // a backup; an empty inner one says that there was none before, so putting it back means
        // removing the new one.
        m_replacedBackup = std::move(replaced);
    } catch (const StorageError& error) {
        Log::Error("[Save] Could not back up {}: {}", FilePath(), error.what());
    }
}

std::string SaveFile::SetAsideUnreadable(std::string_view suffix) {
    PutBackReplacedBackup();
    return CopyAside(suffix);
}

// Without a backup before, none is better than one of what could not be read.
void SaveFile::PutBackReplacedBackup() {
    if (!m_replacedBackup || !SaveLock::CanSave()) return;
    const std::optional<std::string> replaced = *std::exchange(m_replacedBackup, std::nullopt);
    try {
        if (replaced) {
            WriteFileDurably(BackupFilePath(), *replaced);
            Log::Warning("[Save] {} keeps the last good version", BackupFilePath());
        } else {
            std::filesystem::remove(BackupFilePath());
        }
    } catch (const std::exception& error) {
        Log::Error("[Save] Could not put back the former backup of {}: {}", FilePath(), error.what());
    }
}

// True when the backup has taken the file's place.
bool SaveFile::QuarantineSaveFile(const StorageError& cause) {
    if (m_leftUnreadable) return false;
    // The backup is tried before the file is touched, since LeaveAlone allows no deletion unless
    // something can take the file's place.
    if (m_ifUnreadable == IfUnreadable::LeaveAlone && (!SaveLock::CanSave() || !BackupCanBeRestored())) {
        m_leftUnreadable = true;
        Log::Error("[Save] {} is unreadable and no backup can take its place, so it is left as it is: {}", FilePath(),
                   cause.what());
        return false;
    }
    Log::Error("[Save] {} is unreadable, setting it aside: {}", FilePath(), cause.what());
    if (!SaveLock::CanSave() || !Store().Exists()) return false;

    // Copied and then deleted rather than renamed, so that a symbolic link stays where it is.
    const std::string quarantine = TimeStampedPath(".corrupt-");
    try {
        // If the copy throws, the removal is skipped, so the unreadable data always survives in
        // one place or the other.
        WriteDurableCopy(FilePath(), quarantine);
        std::filesystem::remove(FileBehindLinks(FilePath()));
    } catch (const std::exception& error) {
        Log::Error("[Save] Could not back up the unreadable save file: {}", error.what());
        return false;
    }
    Log::Warning("[Save] Unreadable save kept as {}", quarantine);
    return TryRestoreBackup();
}

bool SaveFile::BackupCanBeRestored() {
    KeyValueFile backup(BackupFilePath());
    if (!backup.Exists()) return false;
    try {
        backup.Keys();
        return true;
    } catch (const StorageError&) {
        return false;
    }
}

bool SaveFile::TryRestoreBackup() {
    KeyValueFile backup(BackupFilePath());
    if (!backup.Exists()) return false;
    try {
        // Called for its exception alone: a backup that does not parse must not be copied over the
        // save.
        backup.Keys();
        WriteDurableCopy(BackupFilePath(), FilePath());
        const DateTime madeAt = Clock::ToLocal(OpenFile(backup.Path(), O_RDONLY).ModifiedUtc());
        Log::Warning("[Save] {} restored from the backup made at the start of a previous session ({})", FilePath(),
                     madeAt.Format("yyyy-MM-dd HH:mm"));
        return true;
    } catch (const StorageError& error) {
        if (m_ifUnreadable == IfUnreadable::LeaveAlone) {
            // Started afresh, the file would be written, and its backup replaced by that at the next start.
            m_leftUnreadable = true;
            Log::Error("[Save] Could not restore the backup of {}, so it is left as it is: {}", FilePath(),
                       error.what());
        } else {
            Log::Error("[Save] Could not restore the backup of {}, starting fresh: {}", FilePath(), error.what());
        }
        return false;
    }
}

void SaveFile::WriteDurableCopy(const std::string& source, const std::string& destination) const {
    // The source is read in full first, so a failed read throws before the destination is touched.
    WriteFileDurably(destination, ReadFile(source));
}

// A second copy in the same second gets a number, or it would take the place of the first.
std::string SaveFile::TimeStampedPath(std::string_view suffix) const {
    const std::string stamped = FilePath().append(suffix) + Clock::UtcNow().Format("yyyyMMdd-HHmmss");
    std::string path = stamped;
    std::error_code unknown;
    // Tries the stamped name, then the same with -2, -3 and so on until one is free. With the
    // error code, a failed lookup counts as free and ends the loop instead of throwing.
    for (int copy = 2; std::filesystem::exists(path, unknown); ++copy) path = fmt::format("{}-{}", stamped, copy);
    return path;
}

// Once a read has failed the file is known to be held, so waiting for it again would only stall the game.
int SaveFile::Attempts() const {
    return m_readFailed ? 1 : FILE_IN_USE_ATTEMPTS;
}

void SaveFile::MarkReadFailed() {
    if (std::exchange(m_readFailed, true)) return;
    Log::Error("[Save] Reading the save failed: nothing will be written to {} until the game restarts", FilePath());
}

} // namespace pimlet
