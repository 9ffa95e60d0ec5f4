// The /update command, which tells whether there is a newer version of the game, and how to get it.
#pragma once

#include <string>

namespace pimlet {

struct UpdateCommand {
    static std::string CheckUpdate(const std::string& arguments);
};

} // namespace pimlet
