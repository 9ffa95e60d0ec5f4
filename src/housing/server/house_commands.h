// The administrator's commands for houses.
#pragma once

#include <optional>
#include <string_view>

namespace pimlet {

class HousingManager;
struct CommandCall;

class HouseCommands {
public:
    static void Register();

    // The start of a command about one house. Each replies with the reason when it gives nothing.
    static HousingManager* RequireHousing(const CommandCall& call);
    static std::optional<int> RequireHouseId(const CommandCall& call, std::string_view command);
    // While the house file is unreadable every house reads as free, which would be no answer at all.
    static bool RefuseWhileFrozen(const CommandCall& call, HousingManager& housing);
};

} // namespace pimlet
