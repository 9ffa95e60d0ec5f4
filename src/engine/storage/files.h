// Reading and writing whole files so that a crash never leaves half of one. Failures throw a StorageError. What is
// written here is the player's or the server's own: every file is created readable by its owner alone.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/date_time.h"
#include "engine/storage/storage_error.h"

namespace pimlet {

// An open file, closed when it goes.
class OpenFile {
public:
    OpenFile(const std::filesystem::path& path, int flags);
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

// Writes "PATH.copying", flushes it to the disk, and renames it over the file. A symbolic link is written through:
// the file that it points to is replaced, in that file's own folder, and the link stays.
void WriteFileDurably(const std::filesystem::path& path, std::string_view bytes);

// The file that a symbolic link leads to, through any chain of links; any other path as it is.
std::filesystem::path FileBehindLinks(std::filesystem::path path);

// Makes the folder and those above it that are missing, each open to its owner alone. Throws when it cannot.
void CreateFolders(const std::filesystem::path& folder);

} // namespace pimlet
