/*
 * Turns what an administrator typed into a player, and answers through the call when that fails,
 * so a command that gets null can simply return. TryResolvePlayer tries the number first and the
 * name after it; the other two Try functions go by client id alone. The remaining helpers serve
 * commands that need a live connection, a label or the server.
 */
#include "chat/admin/player_lookup.h"

#include "avatar/networked_pimlet.h"
#include "engine/base/search_text.h"
#include "engine/base/text.h"
#include "engine/net/network_manager.h"

namespace pimlet {

bool NameContains(std::string_view name, std::string_view part) {
    // Both sides are folded alike before the comparison. A part that folds to nothing is found in
    // every name.
    return FoldForSearch(name).find(FoldForSearch(part)) != std::string::npos;
}

std::vector<NetworkedPimlet*> FindPlayersByName(std::string_view part) {
    std::vector<NetworkedPimlet*> players = NetworkedPimlet::All();
    std::erase_if(players, [&](const NetworkedPimlet* pimlet) {
        return pimlet->IsBot() || pimlet->UserName().empty() || !NameContains(pimlet->UserName(), part);
    });
    std::ranges::stable_sort(players, {}, [](const NetworkedPimlet* pimlet) { return ToUpper(pimlet->UserName()); });
    return players;
}

NetworkedPimlet* TryResolvePlayer(const std::string& argument, const CommandCall& call) {
    const auto id = ParseNumber<int>(argument);
    // An id wins over a name. A number that is nobody's id falls through to the name search, so
    // "7" can still find "Ann7".
    if (NetworkedPimlet* byId = id ? NetworkedPimlet::Find(*id) : nullptr) return byId;

    const std::vector<NetworkedPimlet*> matches = FindPlayersByName(argument);
    if (matches.size() == 1) return matches.front();
    if (matches.empty()) {
        call.Reply("No player with ID or name \"{}\". Use 'list' to see connected players.", argument);
    } else {
        // An ambiguous name picks nobody: the reply lists each match with its id, for the
        // administrator to repeat the command with.
        call.Reply("{} players match \"{}\", use the ID:", matches.size(), argument);
        for (const NetworkedPimlet* match : matches) call.Reply("- {}", NameAndId(*match));
    }
    return nullptr;
}

NetworkedPimlet* TryResolvePimlet(const std::string& argument, const CommandCall& call) {
    const auto id = ParseNumber<int>(argument);
    if (!id) {
        call.Reply("Invalid client ID '{}' — must be a number. Use 'list' to see IDs.", argument);
        return nullptr;
    }
    NetworkedPimlet* pimlet = NetworkedPimlet::Find(*id);
    if (!pimlet) call.Reply("No player found with ID {}. Use 'list' to see connected players.", *id);
    return pimlet;
}

NetworkedPimlet* TryGetRequesterPimlet(const CommandCall& call) {
    // Console commands carry no requester, so they have no character to act on.
    if (!call.requester) {
        call.Reply("This command targets your own character and can only be used from in-game chat.");
        return nullptr;
    }
    NetworkedPimlet* pimlet = NetworkedPimlet::Find(call.requester->ClientId());
    if (!pimlet) call.Reply("Could not find your player character.");
    return pimlet;
}

Connection* ActiveOwner(const NetworkedPimlet& pimlet) {
    Connection* owner = pimlet.Owner();
    return owner && owner->IsActive() ? owner : nullptr;
}

std::string NameAndId(const NetworkedPimlet& pimlet) {
    return fmt::format("{}({})", pimlet.UserName(), pimlet.OwnerId());
}

NetServer* FindServer() {
    NetworkManager* network = NetworkManager::Instance();
    return network ? &network->Server() : nullptr;
}

int ConnectedClientCount() {
    return FindServer() ? FindServer()->ClientCount() : 0;
}

} // namespace pimlet
