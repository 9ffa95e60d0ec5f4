// The slash-commands that run on the player's own client and answer in the chat log.
#pragma once

#include <string_view>

namespace pimlet {

class PlayerChatCommands {
public:
    static constexpr std::string_view PREFIX = "/";

    // True when the line was such a command, and has run. Any other line is for the server.
    static bool TryHandle(std::string_view message);

    // For a command whose answer comes later.
    static void Reply(std::string_view text);
};

} // namespace pimlet
