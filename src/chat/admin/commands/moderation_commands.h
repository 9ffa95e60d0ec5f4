// The commands that find, inspect, rename and kick players, and set the progress in their own saves.
#pragma once

#include "chat/admin/command_call.h"

namespace pimlet {

class ChatSessions;

void CmdListPlayers(const CommandCall& call);
void CmdWhois(const ChatSessions& sessions, const CommandCall& call);
void CmdRename(const CommandCall& call);
void CmdKick(const CommandCall& call);
void CmdSetPlayTime(const CommandCall& call);
void CmdSetMiniGamePoints(const CommandCall& call);

} // namespace pimlet
