#include "core/saves/save_lock.h"

#include <fcntl.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "core/launch_options.h"
#include "core/saves/save_utils.h"
#include "engine/base/application.h"
#include "engine/base/log.h"
#include "engine/base/process_wide.h"
#include "engine/storage/key_value_file.h"
#include "engine/storage/preferences.h"

namespace pimlet {
namespace {

ProcessWide<SaveLock::State> s_state;
ProcessWide<bool> s_readOnlyFolder;
ProcessWide<std::optional<OpenFile>> s_lockFile;

std::optional<std::string> WhyNothingCanBeWritten(const std::filesystem::path& folder) {
    if (access(folder.c_str(), W_OK) == 0 || (errno != EROFS && errno != EACCES)) return std::nullopt;
    return std::strerror(errno);
}

// What an older build wrote stays readable by other users until it next changes, unless it is put right at the start.
void KeepSavesPrivate(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    constexpr fs::perms OTHERS = fs::perms::group_all | fs::perms::others_all;
    std::vector<std::string> tightened;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code ignored;
        const std::string name = entry.path().filename().string();
        if (name.find(KeyValueFile::EXTENSION) == std::string::npos || !entry.is_regular_file(ignored)) continue;
        const fs::perms permissions = entry.status(ignored).permissions();
        if ((permissions & OTHERS) == fs::perms::none) continue;
        fs::permissions(entry.path(), permissions & ~OTHERS, ignored);
        if (!ignored) tightened.push_back(name);
    }
    if (tightened.empty()) return;
    std::ranges::sort(tightened);
    Log::Info("[Save] {} save file(s) made readable by this user alone: {}", tightened.size(),
              fmt::join(tightened, ", "));
}

} // namespace

void SaveLock::Init() {
    Acquire();
    // Only after the scene is gone: what it saves on the way out must still be covered.
    Application::Stopped().Connect(nullptr, &SaveLock::Release);
}

SaveLock::State SaveLock::Current() {
    Acquire();
    return *s_state;
}

void SaveLock::Acquire() {
    if (*s_state != State::Pending) return;
    *s_state = State::Owner;
    *s_readOnlyFolder = false;
    // A check of the town reads the folder of the server beside it, or of one that is stopped, and never writes there.
    if (LaunchOptions::Current().checkTown) {
        *s_state = State::Secondary;
        Preferences::KeepInMemoryOnly();
        return;
    }

    const std::filesystem::path folder = Application::DataDir();
    const std::string path = SaveUtils::SaveFilePath() + ".lock";
    try {
        CreateFolders(folder);
        // Nobody can write there, so nobody needs keeping out either. Asked first, because the lock file of an
        // earlier run still opens in a folder that has since been made read-only.
        if (const auto why = WhyNothingCanBeWritten(folder)) {
            *s_state = State::Secondary;
            *s_readOnlyFolder = true;
            Preferences::KeepInMemoryOnly();
            return Log::Warning(
                "[Save] The save folder {} cannot be written ({}): nothing will be kept in this session",
                folder.string(), *why);
        }
        s_lockFile->emplace(path, O_RDWR | O_CREAT).LockExclusive();
        KeepSavesPrivate(folder);
    } catch (const StorageError& error) {
        s_lockFile->reset();
        if (error.kind != StorageError::Kind::InUse) {
            return Log::Error("[Save] Could not create the save lock {}, saving anyway: {}", path, error.what());
        }
        *s_state = State::Secondary;
        Preferences::KeepInMemoryOnly();
        Log::Warning("[Save] Another game {} already uses the save, saving disabled for this session ({})",
                     LaunchOptions::Current().server ? "server" : "client", error.what());
    }
}

bool SaveLock::FolderIsReadOnly() {
    Acquire();
    return *s_readOnlyFolder;
}

std::string_view SaveLock::WhyNothingIsSaved() {
    return FolderIsReadOnly() ? "the save folder cannot be written" : "another copy of the game owns the folder";
}

void SaveLock::Release() {
    SaveFile::FinishSavingAll();
    s_lockFile->reset();
    *s_state = State::Pending;
}

} // namespace pimlet
