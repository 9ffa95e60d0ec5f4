// Lets only the first running copy of the program write to a save folder. Later copies read, and save nothing, and
// so does every copy on a folder that cannot be written.
#pragma once

#include <cstdint>
#include <string_view>

namespace pimlet {

class SaveLock {
public:
    enum class State : int32_t { Pending, Owner, Secondary };

    static void Init();
    static State Current();
    static bool CanSave() { return Current() != State::Secondary; }
    // Then nothing is saved either, as if another copy held the lock.
    static bool FolderIsReadOnly();
    // For a line that says why something was not saved.
    static std::string_view WhyNothingIsSaved();

    // Tells the player in the chat log.
    static void WarnIfSavingDisabled();

private:
    static void Acquire();
    static void Release();
};

} // namespace pimlet
