// The full-screen pages of the client.
#pragma once

#include <cstdint>

namespace pimlet {

enum class PageId : int32_t {
    MAIN_MENU,
    HUD,
    PAUSE,
    SETTINGS,
    ACHIEVEMENTS,
    JOIN_SERVER,
    TITLE,
    CREATE_CHARACTER,
    MAIL
};

} // namespace pimlet
