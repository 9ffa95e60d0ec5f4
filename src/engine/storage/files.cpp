/*
 * Wraps POSIX file calls so that each checked failure becomes a StorageError built from errno.
 * OpenFile owns one descriptor, and ReadFile and WriteFileDurably are built on it. A durable write
 * goes to a temporary file first, and only a complete, flushed one takes the real name.
 */
#include "engine/storage/files.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace pimlet {
namespace {

[[noreturn]] void ThrowSystemError(const std::filesystem::path& path) {
    // Taken first, because building the message may itself change errno.
    const int code = errno;
    const auto kind = code == EWOULDBLOCK || code == EBUSY || code == ETXTBSY ? StorageError::Kind::InUse
                      : code == ENOENT                                        ? StorageError::Kind::NotFound
                                                                              : StorageError::Kind::Access;
    throw StorageError(kind, fmt::format("{}: {}", path.string(), std::strerror(code)));
}

} // namespace

OpenFile::OpenFile(const std::filesystem::path& path, int flags)
    : m_path(path), m_descriptor(open(path.c_str(), flags | O_CLOEXEC, 0600)) {
    // When this throws, the destructor does not run, so no invalid descriptor is closed.
    Check(m_descriptor >= 0);
}

OpenFile::~OpenFile() {
    close(m_descriptor);
}

void OpenFile::Check(bool succeeded) const {
    if (!succeeded) ThrowSystemError(m_path);
}

void OpenFile::LockShared() const {
    Check(flock(m_descriptor, LOCK_SH | LOCK_NB) == 0);
}
void OpenFile::LockExclusive() const {
    Check(flock(m_descriptor, LOCK_EX | LOCK_NB) == 0);
}
void OpenFile::FlushToDisk() const {
    Check(fsync(m_descriptor) == 0);
}

// A rename over the path brings another inode, and a write in place changes the size or time.
// Inode 12, 340 bytes and 1700 s plus 5 ns give "12 340 1700.5", which is for comparing and not a
// decimal number.
std::string OpenFile::Stamp() const {
    struct stat status;
    Check(fstat(m_descriptor, &status) == 0);
    return fmt::format("{} {} {}.{}", status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

DateTime OpenFile::ModifiedUtc() const {
    struct stat status;
    Check(fstat(m_descriptor, &status) == 0);
    return DateTime::FromUnixSeconds(status.st_mtim.tv_sec);
}

std::string OpenFile::ReadAll() const {
    std::string bytes;
    char block[16384];
    for (ssize_t count; (count = read(m_descriptor, block, sizeof block)) != 0;) {
        // A read that a signal interrupts has failed with nothing lost, so the loop just tries
        // again.
        Check(count > 0 || errno == EINTR);
        if (count > 0) bytes.append(block, count);
    }
    return bytes;
}

void OpenFile::WriteAll(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t count = write(m_descriptor, bytes.data(), bytes.size());
        Check(count >= 0 || errno == EINTR);
        // The system may take only part: if 4096 of 10000 bytes are written, the next round offers
        // the other 5904.
        if (count > 0) bytes.remove_prefix(count);
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    const OpenFile file(path, O_RDONLY);
    file.LockShared();
    return file.ReadAll();
}

void WriteFileDurably(const std::filesystem::path& link, std::string_view bytes) {
    // A save kept in a synced folder, with a link to it here, would otherwise stop being synced.
    const std::filesystem::path path = FileBehindLinks(link);
    // In the same folder, so that the rename stays within one file system and replaces the file in
    // one step.
    const std::string temporary = path.string() + ".copying";
    try {
        // A leftover from a crash would keep its own permissions.
        unlink(temporary.c_str());
        const OpenFile file(temporary, O_WRONLY | O_CREAT | O_EXCL);
        file.WriteAll(bytes);
        // Flushed before the rename, or a power cut could leave the real name on a file whose
        // contents never reached the disk.
        file.FlushToDisk();
        if (rename(temporary.c_str(), path.c_str()) != 0) ThrowSystemError(path);
    } catch (const StorageError&) {
        unlink(temporary.c_str());
        throw;
    }
    // The rename itself only survives a power cut once the folder is on the disk.
    OpenFile(path.parent_path(), O_RDONLY | O_DIRECTORY).FlushToDisk();
}

std::filesystem::path FileBehindLinks(std::filesystem::path path) {
    // As many as the system itself follows.
    constexpr int MAXIMUM_LINKS = 40;
    std::error_code error;
    // A path that does not exist is not a link either, so the walk also ends at a file yet to be
    // created.
    for (int links = 0; links < MAXIMUM_LINKS && std::filesystem::is_symlink(path, error); ++links) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) break;
        // A relative target counts from the link's folder: /a/save pointing to ../b/save becomes
        // /a/../b/save.
        path = path.parent_path() / target; // an absolute target replaces the whole path
    }
    return path;
}

void CreateFolders(const std::filesystem::path& folder) {
    std::filesystem::path path;
    for (const std::filesystem::path& part : folder) {
        path /= part;
        // EEXIST is also what a plain file in the way gives, so the check after the loop is needed
        // to tell the two apart.
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) ThrowSystemError(path);
    }
    if (!std::filesystem::is_directory(folder)) {
        // ThrowSystemError reads errno, which no failed call has set to fit this case.
        errno = ENOTDIR;
        ThrowSystemError(folder);
    }
}

} // namespace pimlet
