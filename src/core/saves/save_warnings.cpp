// The two warnings by which the player learns that nothing is being saved.
#include "chat/ui_chat_log.h"
#include "core/localization/l10n.h"
#include "core/saves/save_lock.h"
#include "core/saves/save_utils.h"

namespace pimlet {
namespace {

constexpr std::string_view READ_FAILED_MESSAGE_FALLBACK =
    "WARNING: YOUR SAVE FILE COULDN'T BE READ (another program may be using it). Your progress is safe, but nothing "
    "will be saved in this session. Restart the game to get it back.";
constexpr std::string_view DISABLED_MESSAGE_FALLBACK =
    "WARNING: THE GAME IS ALREADY OPEN ON THIS COMPUTER. NOTHING WILL BE SAVED IN THIS WINDOW (points, achievements, "
    "settings, your house). Play in the first window to keep your progress.";
constexpr std::string_view READ_ONLY_MESSAGE_FALLBACK =
    "WARNING: YOUR SAVE FOLDER CAN'T BE WRITTEN. NOTHING WILL BE SAVED IN THIS SESSION (points, achievements, "
    "settings, your house).";

// The fallback goes to the lookup along with the key; the text that comes back is wrapped in
// colour and bold tags for the chat log.
void Warn(std::string_view key, std::string_view fallback) {
    UIChatLog::Post(
        fmt::format("<color={}><b>{}</b></color>", UIChatLog::WARNING_COLOR, L10n::Get(L10n::UI, key, fallback)));
}

} // namespace

// Tells only of a failure that has already happened, since it reads the flag and does not touch
// the file.
void SaveUtils::WarnIfReadFailed() {
    if (ReadFailed()) Warn("save.read_failed", READ_FAILED_MESSAGE_FALLBACK);
}

void SaveLock::WarnIfSavingDisabled() {
    // Asked first, because a read-only folder makes CanSave false as well: in the other order the
    // player would be told that the game is already open in another window.
    if (FolderIsReadOnly()) {
        Warn("save.folder_read_only", READ_ONLY_MESSAGE_FALLBACK);
    } else if (!CanSave()) {
        Warn("save.disabled_other_client", DISABLED_MESSAGE_FALLBACK);
    }
}

} // namespace pimlet
