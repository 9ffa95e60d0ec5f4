// How a scenario talks to the scripted players it started. It writes one command a line; the player answers with any
// number of OUTPUT and FRAME lines, then DONE, FAILED, or QUIT if the game has ended by itself.
#pragma once

#include <string_view>

namespace pimlet::drive::protocol {

// The socket that a player started with this option inherits.
constexpr const char* OPTION = "--conducted";
constexpr int DESCRIPTOR = 3;

constexpr std::string_view OUTPUT = "> ";
constexpr std::string_view DONE = "done";
constexpr std::string_view QUIT = "quit";
constexpr std::string_view FAILED = "failed ";

// The player has run a frame of this many seconds, and waits for RESUME. Meanwhile every other process is told to
// FOLLOW with a frame of the same length, which keeps the whole town on one clock.
constexpr std::string_view FRAME = "frame ";
constexpr std::string_view FOLLOW = "follow ";
constexpr std::string_view RESUME = "resume";

} // namespace pimlet::drive::protocol
