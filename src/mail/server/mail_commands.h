// The administration commands for moderating mail. Each takes the id of a house, and is about its present owner.
#pragma once

#include "chat/admin/command_call.h"

namespace pimlet {

void CmdMails(const CommandCall& call);
void CmdMailClear(const CommandCall& call);

} // namespace pimlet
