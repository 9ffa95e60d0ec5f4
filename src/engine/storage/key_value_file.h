// A JSON file of typed values under string keys. Every change is on the disk, atomically, before the call returns.
// Failures throw a StorageError; a file that does not exist simply has no keys.
#pragma once

#include <map>

#include "engine/storage/files.h"
#include "engine/storage/save_value.h"

namespace pimlet {

class KeyValueFile {
public:
    static constexpr std::string_view EXTENSION = ".json";

    explicit KeyValueFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return m_path; }
    bool Exists() const;

    std::vector<std::string> Keys();
    bool Has(std::string_view key);
    SaveValue Load(std::string_view key);
    void Save(std::string_view key, const SaveValue& value);
    // Several keys, in one write.
    void Save(const SaveValue::Record& values);
    void Delete(std::string_view key);

private:
    // Each key's value as JSON text, so that saving one key does not encode the others again.
    using Entries = std::map<std::string, std::string, std::less<>>;

    const Entries& Current();
    // Throws an access error for a link into a folder that is not there.
    void CheckReachable() const;
    void Write(Entries entries);

    std::filesystem::path m_path;
    Entries m_entries;
    std::string m_stamp;
};

} // namespace pimlet
