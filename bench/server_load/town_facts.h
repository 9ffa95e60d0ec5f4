// What a client must know of the game before it can speak to a server: where each networked component is, and which
// houses there are. It is read from the real scene, so it follows the content.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/connection/game_version.h"
#include "core/messages/furniture_item.h"
#include "engine/net/streaming/pose_entry.h"

namespace pimlet {

struct TownFacts {
    static constexpr uint64_t ON_AVATAR = 0;

    struct Place {
        uint64_t sceneKey;
        uint8_t componentIndex;
        std::vector<uint8_t> serverCalls;
    };
    struct House {
        int32_t id;
        FurnitureLayout fullLayout;
    };

    // Starts the game for a moment, without a network.
    static TownFacts Gather();

    GameVersion version;
    // By the name of the component's type.
    std::multimap<std::string, Place, std::less<>> places;
    std::vector<House> houses;
    PoseExtra animatorState;
};

} // namespace pimlet
