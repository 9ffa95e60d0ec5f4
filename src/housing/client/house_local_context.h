// Reports, as the player's presence, that they are at home, visiting, or in a building's hallway.
#pragma once

#include "core/presence/rich_presence_situation.h"

namespace pimlet {

class HouseLocalContext final : public IRichPresenceSource {
public:
    static void Register();

    std::optional<RichPresence> TryGetPresence(const NetworkedPimlet& avatar) const override;
};

} // namespace pimlet
