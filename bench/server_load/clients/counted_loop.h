// A nerivo:// event loop that counts what its sockets receive, as a line carries it: with the IP and UDP headers.
#pragma once

#include <atomic>
#include <memory>

#include "transport/io/event_loop.h"

namespace pimlet {

// The count is written by the loop's thread, and may be read from any.
std::unique_ptr<nerivo::IEventLoop> MakeCountedLoop(std::shared_ptr<std::atomic<uint64_t>> receivedBytes);

} // namespace pimlet
