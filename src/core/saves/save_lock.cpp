#include "core/saves/save_lock.h"

#include <fcntl.h>

#include "core/saves/save_utils.h"
#include "engine/base/application.h"
#include "engine/base/log.h"
#include "engine/base/process_wide.h"
#include "engine/storage/preferences.h"

namespace pimlet {
namespace {

ProcessWide<SaveLock::State> s_state;
ProcessWide<std::optional<OpenFile>> s_lockFile;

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

    const std::string path = SaveUtils::SaveFilePath() + ".lock";
    try {
        std::error_code reportedByOpening;
        std::filesystem::create_directories(Application::DataDir(), reportedByOpening);
        s_lockFile->emplace(path, O_RDWR | O_CREAT).LockExclusive();
    } catch (const StorageError& error) {
        s_lockFile->reset();
        if (error.kind != StorageError::Kind::InUse) {
            return Log::Error("[Save] Could not create the save lock {}, saving anyway: {}", path, error.what());
        }
        *s_state = State::Secondary;
        Preferences::KeepInMemoryOnly();
        Log::Warning("[Save] Another game client already uses the save, saving disabled for this session ({})",
                     error.what());
    }
}

void SaveLock::Release() {
    SaveFile::FinishSavingAll();
    s_lockFile->reset();
    *s_state = State::Pending;
}

} // namespace pimlet
