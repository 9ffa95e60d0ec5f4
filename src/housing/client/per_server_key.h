// What a client keeps of the houses it has seen belongs to one server: the offline game's under a key of its own, each
// server's under its key and address, so that moving between servers never mixes them.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace pimlet {

// An empty address stands for the offline game.
inline std::string PerServerKey(std::string_view onlineKey, std::string_view offlineKey, std::string_view server) {
    return server.empty() ? std::string(offlineKey) : fmt::format("{}@{}", onlineKey, server);
}

} // namespace pimlet
