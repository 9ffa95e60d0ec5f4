// The help for all administration commands: plain text on the console, rich text in chat.
#pragma once

#include "chat/admin/command_call.h"

namespace pimlet {

void CmdHelp(const CommandCall& call);

} // namespace pimlet
