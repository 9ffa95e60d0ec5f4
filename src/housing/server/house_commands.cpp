/*
 * Carries out the administrator's house commands: listing, taking back, resetting and giving away.
 * The handlers first get the HousingManager, then a house id where they need one, and stop as soon
 * as either is missing. The changes themselves are made by HouseOwnership and LayoutDistribution,
 * whose result is turned into a reply and, on success, a log line. Register ties the handlers to
 * their command words.
 */
#include "housing/server/house_commands.h"

#include "avatar/networked_pimlet.h"
#include "chat/admin/admin_hooks.h"
#include "chat/admin/player_lookup.h"
#include "chat/admin/server_command_processor.h"
#include "engine/base/text.h"
#include "housing/housing_manager.h"
#include "housing/server/house_report.h"

namespace pimlet {
namespace {

// "#12" and "12" are the same house.
std::optional<int> ParseHouseId(std::string_view argument) {
    while (argument.starts_with('#')) argument.remove_prefix(1);
    return ParseNumber<int>(argument);
}

void CmdHouses(const CommandCall& call) {
    HousingManager* housing = HouseCommands::RequireHousing(call);
    if (!housing) return;
    for (const std::string& line : Split(DescribeHouses(*housing), '\n')) call.reply(line);
}

void CmdExpropriate(const CommandCall& call) {
    HousingManager* housing = HouseCommands::RequireHousing(call);
    // Without a manager the id is not even asked for, so the administrator gets one error and not
    // a usage line as well. A house id therefore also proves that housing is not null in the next
    // condition.
    const auto houseId = housing ? HouseCommands::RequireHouseId(call, "expropriate") : std::nullopt;
    if (!houseId || HouseCommands::RefuseWhileFrozen(call, *housing)) return;

    const auto owner = housing->Ownership().Expropriate_Server(*houseId);
    if (!owner) return call.Reply("House #{} doesn't exist or has no owner.", *houseId);
    call.Reply("OK: house #{} taken back from {}. Its furniture stays for the next owner.", *houseId, *owner);
    Log::Info("[CMD] House #{} expropriated from {}", *houseId, *owner);
}

void CmdResetHouse(const CommandCall& call) {
    HousingManager* housing = HouseCommands::RequireHousing(call);
    const auto houseId = housing ? HouseCommands::RequireHouseId(call, "resethouse") : std::nullopt;
    // No RefuseWhileFrozen here: ResetLayout_Server reports the frozen state itself, as one of its
    // results.
    if (!houseId) return;

    using Result = LayoutDistribution::ResetResult;
    const Result result = housing->Layouts().ResetLayout_Server(*houseId);
    if (result == Result::NoSuchHouse) return call.Reply("House #{} doesn't exist.", *houseId);
    if (result == Result::Frozen) return call.Reply("ERROR: {}", HouseOwnership::FrozenText());
    call.Reply("OK: house #{} is back to its default furniture.", *houseId);
    Log::Info("[CMD] House #{} layout reset", *houseId);
}

void CmdGiveHouse(const CommandCall& call) {
    HousingManager* housing = HouseCommands::RequireHousing(call);
    if (!housing) return;
    // Two arguments or more, as everything from the second on goes into the player lookup. A
    // command such as 'givehouse #12' gets the usage line.
    const auto houseId = call.args.size() >= 2 ? ParseHouseId(call.args[0]) : std::nullopt;
    if (!houseId) return call.Reply("Usage: givehouse <houseId> <player id or name>  (see 'houses', 'list')");
    const NetworkedPimlet* player = TryResolvePlayer(call.Rest(1), call);
    if (!player) return;

    if (const auto error = housing->Ownership().GiveHouse_Server(*houseId, player->Owner()))
        return call.Reply("ERROR: {}", *error);
    call.Reply("OK: house #{} given to {}.", *houseId, player->UserName());
    Log::Info("[CMD] House #{} given to {}", *houseId, player->UserName());
}

std::string DescribeHouseOf(const NetworkedPimlet& player) {
    HousingManager* housing = HousingManager::Instance();
    // Asked before the lookup, which finds no owned house while the records are frozen and would
    // lead to 'none'.
    if (housing && housing->Records().IsFrozen()) return "unknown (houses are frozen)";
    const HouseRecord* record = housing ? housing->Ownership().TryGetRecordOwnedBy(player) : nullptr;
    return record ? fmt::format("#{} (since {})", record->HouseId, record->ClaimedAt) : "none";
}

} // namespace

void HouseCommands::Register() {
    // Set before the processor is looked for, so the hook is there even when no command can be
    // registered.
    AdminHooks::Get().describeHouse = DescribeHouseOf;
    ServerCommandProcessor* processor = ServerCommandProcessor::Instance();
    if (!processor) return;
    processor->RegisterCommand("houses", CmdHouses);
    processor->RegisterCommand("expropriate", CmdExpropriate);
    processor->RegisterCommand("resethouse", CmdResetHouse);
    processor->RegisterCommand("givehouse", CmdGiveHouse);
}

HousingManager* HouseCommands::RequireHousing(const CommandCall& call) {
    if (!HousingManager::IsInstanced()) call.Reply("ERROR: HousingManager not available.");
    return HousingManager::Instance();
}

bool HouseCommands::RefuseWhileFrozen(const CommandCall& call, HousingManager& housing) {
    if (!housing.Records().IsFrozen()) return false;
    call.Reply("ERROR: {}", HouseOwnership::FrozenText());
    return true;
}

std::optional<int> HouseCommands::RequireHouseId(const CommandCall& call, std::string_view command) {
    // Exactly one argument: '12 13' gets the usage line rather than acting on house 12.
    const auto houseId = call.args.size() == 1 ? ParseHouseId(call.args[0]) : std::nullopt;
    if (!houseId) call.Reply("Usage: {} <houseId>  (see 'houses')", command);
    return houseId;
}

} // namespace pimlet
