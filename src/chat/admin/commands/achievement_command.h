// The command that lists achievements, and unlocks or relocks them in a player's own save.
#pragma once

#include "chat/admin/command_call.h"
#include "core/achievement_id.h"

namespace pimlet {

void CmdAchievement(const CommandCall& call);

// The selector is "all", or indexes, names and titles between commas; a part of a name will do if only one has it.
// Empty, after a reply, when it does not resolve.
std::vector<AchievementId> TryResolveAchievements(const std::string& selector, const CommandCall& call);

} // namespace pimlet
