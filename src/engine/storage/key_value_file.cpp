#include "engine/storage/key_value_file.h"

#include <fcntl.h>
#include <fmt/format.h>

#include "engine/storage/json.h"

namespace pimlet {

KeyValueFile::KeyValueFile(std::filesystem::path path) : m_path(std::move(path)) {}

bool KeyValueFile::Exists() const {
    std::error_code ignored;
    return std::filesystem::status(m_path, ignored).type() != std::filesystem::file_type::not_found;
}

// A link to a file that is yet to be made is a missing file, but one into a folder that is not there, as one not yet
// mounted, is a file that cannot be reached: read as empty, the first save after the folder appears would replace it.
void KeyValueFile::CheckReachable() const {
    std::error_code error;
    if (!std::filesystem::is_symlink(m_path, error)) return;
    const std::filesystem::path target = FileBehindLinks(m_path);
    if (std::filesystem::is_directory(target.parent_path(), error)) return;
    throw StorageError(StorageError::Kind::Access,
                       fmt::format("it is a link to {}, whose folder is not there", target.string()));
}

std::vector<std::string> KeyValueFile::Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, text] : Current()) keys.push_back(key);
    return keys;
}

bool KeyValueFile::Has(std::string_view key) {
    return Current().contains(key);
}

SaveValue KeyValueFile::Load(std::string_view key) {
    const Entries& entries = Current();
    const auto entry = entries.find(key);
    if (entry == entries.end()) throw StorageError(StorageError::Kind::NotFound, "there is no such key");
    return ParseJson(entry->second);
}

void KeyValueFile::Save(std::string_view key, const SaveValue& value) {
    Save({{std::string(key), value}});
}

void KeyValueFile::Save(const SaveValue::Record& values) {
    Entries entries = Current();
    for (const auto& [key, value] : values) entries[key] = ToJson(value);
    if (entries != m_entries) Write(std::move(entries));
}

void KeyValueFile::Delete(std::string_view key) {
    Entries entries = Current();
    if (entries.erase(std::string(key)) > 0) Write(std::move(entries));
}

// The file is opened every time, so that damage and refusals are noticed, but parsed only when it has changed.
const KeyValueFile::Entries& KeyValueFile::Current() {
    if (!Exists()) {
        CheckReachable();
        m_stamp.clear();
        return m_entries = {};
    }
    const OpenFile file(m_path, O_RDONLY);
    file.LockShared();
    const std::string stamp = file.Stamp();
    if (stamp == m_stamp) return m_entries;

    const SaveValue document = ParseJson(file.ReadAll());
    const auto* record = std::get_if<SaveValue::Record>(&document.data);
    if (!record) throw StorageError(StorageError::Kind::Damaged, "not a JSON object");
    m_entries.clear();
    for (const auto& [key, value] : *record) m_entries[key] = ToJson(value);
    m_stamp = stamp;
    return m_entries;
}

void KeyValueFile::Write(Entries entries) {
    std::string document = "{";
    for (const auto& [key, text] : entries) {
        document.append(document.size() > 1 ? ",\n  " : "\n  ").append(ToJson({key})).append(": ").append(text);
    }
    WriteFileDurably(m_path, document.append("\n}\n"));
    m_entries = std::move(entries);
    m_stamp = OpenFile(m_path, O_RDONLY).Stamp();
}

} // namespace pimlet
