// A folder of a test's own, removed with all that is in it when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pimlet {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string Read(std::string_view file) const;
    void Write(std::string_view file, std::string_view text) const;

private:
    std::filesystem::path m_path;
};

// Makes a folder read-only while it lives, as a read-only disk would be even to root: it mounts the folder on itself,
// for the calling thread alone. Where the test may not mount, Problem says why, and the test should be skipped. A file
// named to stay writable does, as a file keeps its own permissions in a folder that is made read-only.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(std::filesystem::path folder, std::string writableFile = "");
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    const std::string& Problem() const { return m_problem; }

private:
    std::filesystem::path m_folder;
    std::string m_writableFile;
    std::string m_problem;
};

} // namespace pimlet
