// Reading and writing whole files so that a crash never leaves half of one. Failures throw a StorageError.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/date_time.h"
#include "engine/storage/storage_error.h"

namespace pimlet {

enum class FileAccess { Shared, OwnerOnly };

// An open file, closed when it goes.
class OpenFile {
public:
    OpenFile(const std::filesystem::path& path, int flags, FileAccess access = FileAccess::Shared);
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Never waits: a lock that another holds is an InUse error. It is released when the file is closed.
    void LockShared() const;
    void LockExclusive() const;

    // Changes whenever the file is replaced or written.
    std::string Stamp() const;
    DateTime ModifiedUtc() const;

    std::string ReadAll() const;
    void WriteAll(std::string_view bytes) const;
    void FlushToDisk() const;

private:
    void Check(bool succeeded) const;

    std::filesystem::path m_path;
    int m_descriptor;
};

std::string ReadFile(const std::filesystem::path& path);

// Writes "PATH.copying", flushes it to the disk, and renames it over the file.
void WriteFileDurably(const std::filesystem::path& path, std::string_view bytes,
                      FileAccess access = FileAccess::Shared);

} // namespace pimlet
