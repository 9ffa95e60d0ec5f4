// Where the activities plug into the administration commands. Each sets its hook while it runs; without one the command
// says that the component is missing. A whole command is replaced with ServerCommandProcessor::RegisterCommand.
#pragma once

#include <functional>
#include <string>

namespace pimlet {

class NetworkedPimlet;

struct AdminHooks {
    // For whois: "#12 (since ...)" or "none".
    std::function<std::string(const NetworkedPimlet& player)> describeHouse;
    // False when a concert is playing or no song matches. An empty song leaves the choice to the playlist.
    std::function<bool(const std::string& song)> restartConcert;
    std::function<void()> resetTrain;

    static AdminHooks& Get();
};

} // namespace pimlet
