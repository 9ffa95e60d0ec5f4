// The player's wish for fewer flashes, which the concerts obey. It is saved the moment that it changes.
#pragma once

#include <string_view>

namespace pimlet {

class ComfortSettings {
public:
    static constexpr std::string_view REDUCE_FLASHING_KEY = "SETTINGS_REDUCE_FLASHING";

    static bool ReduceFlashing();
    static void SetReduceFlashing(bool reduce);
};

} // namespace pimlet
