// The guard round one save file. It checks and backs up the file at its first use in a run, sets an unreadable one
// aside and restores the backup, and stops writing once a read has gone wrong. Nothing here throws.
#pragma once

#include <optional>

#include "engine/storage/key_value_file.h"
#include "engine/storage/pending_value.h"

namespace pimlet {

class BackgroundWriter;

class SaveFile {
public:
    static constexpr int FILE_IN_USE_ATTEMPTS = 10;
    static constexpr int FILE_IN_USE_RETRY_DELAY_MS = 50;
    static constexpr std::string_view BACKUP_SUFFIX = ".bak";

    // What becomes of a file that cannot be parsed, or is missing, when no backup can take its place.
    enum class IfUnreadable {
        StartAfresh, // set aside, and the program starts with an empty file: for what is the player's alone
        LeaveAlone,  // left where it is and never written in this run: for what other people would lose
    };

    // The name has no extension. Nothing is touched until the first use, so a SaveFile may be a plain static.
    explicit SaveFile(std::string name, IfUnreadable ifUnreadable = IfUnreadable::StartAfresh);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Forgets what every file learnt in an earlier run.
    static void InitStatic();
    static void FinishSavingAll();

    std::string FilePath() const;
    std::string BackupFilePath() const;

    // Once set, nothing is written until the program restarts, so that defaults never replace what could not be read.
    bool ReadFailed() const { return m_readFailed; }
    // The file could not be parsed, or was missing, and no backup could take its place, so it is left as it is, and
    // so is the backup: what they hold is missing from this run, and their owner must not act as if there were none.
    bool LeftUnreadable() const { return m_leftUnreadable; }

    bool KeyExists(std::string_view key);
    void DeleteKey(std::string_view key);

    // Any failure, a missing key too, is logged. TryLoad then gives nothing and Load the type's default.
    template <class T>
    std::optional<T> TryLoad(std::string_view key) {
        try {
            return Read(key).To<T>();
        } catch (const StorageError& error) {
            ReportFailedLoad(key, error);
            return std::nullopt;
        }
    }

    template <class T>
    T Load(std::string_view key) {
        return TryLoad<T>(key).value_or(T{});
    }

    // True when it was written.
    template <class T>
    bool Save(std::string_view key, const T& value) {
        return Write(key, SaveValue::From(value));
    }

    // For what a server saves while people play: starts the write, of all the keys or none, and does not wait for the
    // disk. Every other use of the file waits for it. Under the manual clock it is done when the call returns.
    void SaveInBackground(std::initializer_list<PendingValue> values);
    void FinishSaving();
    // True, once, when the key's last background save has failed. The log says why.
    bool TakeFailedSave(std::string_view key);

    // Copies the file to its path, the suffix and the UTC time. Gives the copy's path, or "(copy failed: ...)" or
    // "(not copied: ...)". A second copy of the program copies nothing.
    std::string CopyAside(std::string_view suffix) const;
    // For a file whose contents prove unreadable to their owner after the first use backed it up: copies it aside as
    // CopyAside does, and puts back the backup that this run replaced, so that the backup keeps the last good version.
    std::string SetAsideUnreadable(std::string_view suffix);

private:
    KeyValueFile& Store();
    SaveValue Read(std::string_view key);
    bool Write(std::string_view key, const SaveValue& value);
    bool TryWrite(const SaveValue::Record& values);
    void ReportFailedLoad(std::string_view key, const StorageError& error);
    void PrepareForUse();
    void CheckSaveFileOnce();
    bool QuarantineSaveFile(const StorageError& cause);
    bool TryRestoreBackup();
    bool BackupCanBeRestored();
    void BackUp();
    void PutBackReplacedBackup();
    void WriteDurableCopy(const std::string& source, const std::string& destination) const;
    std::string TimeStampedPath(std::string_view suffix) const;
    void MarkReadFailed();
    int Attempts() const;

    std::string m_name;
    IfUnreadable m_ifUnreadable;
    std::optional<KeyValueFile> m_store;
    bool m_readFailed = false;
    bool m_leftUnreadable = false;
    bool m_startupCheckDone = false;
    // What the backup held before this run's first use wrote over it; empty when there was none.
    std::optional<std::optional<std::string>> m_replacedBackup;
    // Last, because its thread uses the rest until it is destroyed.
    std::unique_ptr<BackgroundWriter> m_writer;
};

} // namespace pimlet
