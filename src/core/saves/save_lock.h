// Lets only the first running copy of the program write to a save folder. Later copies read, and save nothing.
#pragma once

#include <cstdint>

namespace pimlet {

class SaveLock {
public:
    enum class State : int32_t { Pending, Owner, Secondary };

    static void Init();
    static State Current();
    static bool CanSave() { return Current() != State::Secondary; }

    // Tells the player in the chat log.
    static void WarnIfSavingDisabled();

private:
    static void Acquire();
    static void Release();
};

} // namespace pimlet
