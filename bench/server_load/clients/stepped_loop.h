// A nerivo:// event loop without a thread of its own, for the bench's clients: the client's frame runs it, as it runs
// ENet over udp://. A thousand clients then need no thousand threads, nor does the server wake one for each datagram
// that it sends, which a real client on a machine of its own would not cost it either.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "transport/io/event_loop.h"

namespace pimlet {

class SteppedLoop {
public:
    // For the manager, which owns it; this stays with the client.
    std::unique_ptr<nerivo::IEventLoop> MakeLoop();

    // Reads every socket dry, fires what is due and runs what was handed over, as the loop's thread for the while.
    void Step();

    // What the sockets have received, with every header from IP's on.
    uint64_t ReceivedBytes() const { return m_receivedBytes.load(std::memory_order_relaxed); }

private:
    class Loop;
    class Socket;
    class Timer;

    std::recursive_mutex m_mutex; // Held by a step, and by work from another thread.
    std::atomic<std::thread::id> m_owner{};
    std::atomic<bool> m_isWakeDue = false;
    std::function<void()> m_onWake;
    std::vector<Socket*> m_sockets;
    std::vector<Timer*> m_timers;
    std::vector<uint8_t> m_buffer = std::vector<uint8_t>(65535);
    std::atomic<uint64_t> m_receivedBytes = 0;
};

} // namespace pimlet
