// Where ENet keeps its packets and commands. A crowd's server creates and frees thousands of each in every tick, far
// more than the general allocator's per-thread cache holds, and beyond that cache it spent a sixth of the tick on them,
// largely tidying its free blocks.
#pragma once

#include <cstddef>

namespace pimlet {

// From now on, ENet's allocations of up to a few kilobytes come from lists of free blocks of the thread that asks. It
// may be called at any time and on any thread, as often as wished.
void KeepENetPacketsAtHand();

// Says, just before ENet frees a packet, what its data was allocated for, so that the free need not read the block's
// own header to sort it. A crowd's server frees thousands of packets a tick whose data it has not touched for a while.
void NoteFreeingPacket(const void* data, size_t size);

} // namespace pimlet
