// Where ENet keeps its packets and commands. A crowd's server creates and frees thousands of each in every tick, far
// more than the general allocator's per-thread cache holds, and beyond that cache it spent a sixth of the tick on them,
// largely tidying its free blocks.
#pragma once

namespace pimlet {

// From now on, ENet's allocations of up to a few kilobytes come from lists of free blocks of the thread that asks. It
// may be called at any time and on any thread, as often as wished.
void KeepENetPacketsAtHand();

} // namespace pimlet
