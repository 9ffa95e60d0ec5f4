/*
 * Keeps preferences in one JSON file, and each value set during this run in memory as well. A
 * lookup asks memory first and the file second, so a value that could not be written still answers
 * until quit. Storing tries the file, logs a StorageError, and then updates memory.
 */
#include "engine/storage/preferences.h"

#include "engine/base/application.h"
#include "engine/base/log.h"
#include "engine/base/process_wide.h"
#include "engine/storage/key_value_file.h"

namespace pimlet {
namespace {

struct PreferenceStore {
    KeyValueFile file{Application::DataDir() / "Preferences.json"};
    std::map<std::string, SaveValue, std::less<>> changed;
    bool writable = true;
};

ProcessWide<PreferenceStore> s_store;

void Write(std::string_view key, const SaveValue& value) {
    try {
        s_store->file.Save(key, value);
    } catch (const StorageError& error) {
        // Only a damaged file is replaced by an empty object and saved to again, which drops its
        // other keys. Any other error goes to Store, with the file left alone.
        if (error.kind != StorageError::Kind::Damaged) throw;
        WriteFileDurably(s_store->file.Path(), "{}");
        s_store->file.Save(key, value);
    }
}

} // namespace

void Preferences::KeepInMemoryOnly() {
    s_store->writable = false;
}

std::optional<SaveValue> Preferences::Find(std::string_view key) {
    if (const auto changed = s_store->changed.find(key); changed != s_store->changed.end()) return changed->second;
    return s_store->file.Has(key) ? std::optional(s_store->file.Load(key)) : std::nullopt;
}

void Preferences::Store(std::string_view key, SaveValue value) {
    try {
        if (s_store->writable) Write(key, value);
    } catch (const StorageError& error) {
        Log::Warning("[Save] Could not store the preference '{}': {}", key, error.what());
    }
    s_store->changed[std::string(key)] = std::move(value);
}

} // namespace pimlet
