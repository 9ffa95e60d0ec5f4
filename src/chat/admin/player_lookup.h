// How commands find the player that they are about. Each Try function replies with the reason when it gives null.
#pragma once

#include "chat/admin/command_call.h"

namespace pimlet {

class NetServer;
class NetworkedPimlet;

// Ignores case, accents, character width, and the difference between hiragana and katakana.
bool NameContains(std::string_view name, std::string_view part);
// Sorted by name. Bots never match.
std::vector<NetworkedPimlet*> FindPlayersByName(std::string_view part);

// By client id, or else by a part of the name that only one player has.
NetworkedPimlet* TryResolvePlayer(const std::string& argument, const CommandCall& call);
// By client id alone.
NetworkedPimlet* TryResolvePimlet(const std::string& argument, const CommandCall& call);
NetworkedPimlet* TryGetRequesterPimlet(const CommandCall& call);

// Null for a bot, and for a player who is leaving.
Connection* ActiveOwner(const NetworkedPimlet& pimlet);
// "Ann(3)". A bot has no connection, and shows -1.
std::string NameAndId(const NetworkedPimlet& pimlet);

// Null in a scene without a network.
NetServer* FindServer();
int ConnectedClientCount();

} // namespace pimlet
