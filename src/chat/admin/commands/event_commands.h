// The commands that act on the whole town: announcements, events, flight, disguises and bots.
#pragma once

#include "chat/admin/command_call.h"

namespace pimlet {

void CmdBroadcastMessage(const CommandCall& call);
void CmdConnectionMessage(const CommandCall& call);
void CmdEvent(const CommandCall& call);
void CmdSuperSaiyan(const CommandCall& call);
void CmdProps(const CommandCall& call);
void CmdBots(const CommandCall& call);

} // namespace pimlet
