#include "support/temp_folder.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace pimlet {

TempFolder::TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "pimlet-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make " + pattern);
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::Read(std::string_view file) const {
    std::ifstream stream(m_path / file, std::ios::binary);
    return {std::istreambuf_iterator(stream), {}};
}

void TempFolder::Write(std::string_view file, std::string_view text) const {
    std::ofstream(m_path / file, std::ios::binary) << text;
}

ReadOnlyMount::ReadOnlyMount(std::filesystem::path folder, std::string writableFile)
    : m_folder(std::move(folder)), m_writableFile(std::move(writableFile)) {
    // A namespace of the thread's own, whose mounts never reach the rest of the machine.
    static const bool s_private =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    const char* path = m_folder.c_str();
    // Reached by a second name beside the folder, whose mount stays writable.
    const std::filesystem::path writable = m_folder / m_writableFile;
    const std::string outside = m_folder.string() + "-" + m_writableFile;
    if (!m_writableFile.empty() && link(writable.c_str(), outside.c_str()) != 0) {
        m_problem = std::string("cannot link the writable file: ") + std::strerror(errno);
    } else if (!s_private || mount(path, path, nullptr, MS_BIND, nullptr) != 0) {
        m_problem = std::string("cannot mount here: ") + std::strerror(errno);
    } else if (mount(nullptr, path, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        m_problem = std::string("cannot make a mount read-only: ") + std::strerror(errno);
        umount2(path, MNT_DETACH);
    } else if (!m_writableFile.empty() && mount(outside.c_str(), writable.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        m_problem = std::string("cannot mount the writable file: ") + std::strerror(errno);
        umount2(path, MNT_DETACH);
    }
}

ReadOnlyMount::~ReadOnlyMount() {
    if (m_problem.empty()) {
        if (!m_writableFile.empty()) umount2((m_folder / m_writableFile).c_str(), MNT_DETACH);
        umount2(m_folder.c_str(), MNT_DETACH);
    }
    if (!m_writableFile.empty()) unlink((m_folder.string() + "-" + m_writableFile).c_str());
}

} // namespace pimlet
