// Tells a new player, once and in their own language, that the game speaks it too.
#pragma once

#include <optional>
#include <string_view>

namespace pimlet {

class OptInLanguageHint {
public:
    static void OnClientStarted();
    static void OnClientStopped();
    static std::optional<std::string_view> GetMessage(std::string_view code);
};

} // namespace pimlet
