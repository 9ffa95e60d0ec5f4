// The /house and /where commands. Chat does not know the housing, which plugs in what they need to ask of it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/rank.h"

namespace pimlet {

class NetworkedPimlet;

class HousingCommands {
public:
    struct Ownership {
        // The number of the house that this device's owner key holds.
        std::optional<int> house;
        Rank minimumRank = Rank::NONE;
    };

    struct Whereabouts {
        bool isIndoors = false;
        std::string placeName;
        std::string description;
    };

    struct Hooks {
        // Empty while there is no housing service.
        std::function<std::optional<Ownership>()> getOwnership;
        std::function<void()> requestRelease;
        std::function<Whereabouts(const NetworkedPimlet&)> locate;
    };

    struct Player {
        std::string userName;
        bool isLocal = false;
        Whereabouts whereabouts;
    };

    static void Plug(Hooks hooks);

    static std::string House(const std::string& arguments);
    static std::string Where(const std::string& arguments);

    // The answer to /where among the given players.
    static std::string Search(std::vector<Player> players, std::string query);
};

} // namespace pimlet
