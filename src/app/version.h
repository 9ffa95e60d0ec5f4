// The version that the game shows, and that client and server compare.
#pragma once

#include <string_view>

namespace pimlet {

inline constexpr std::string_view GAME_VERSION = "4.3.0";

} // namespace pimlet
