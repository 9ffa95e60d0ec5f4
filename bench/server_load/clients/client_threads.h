// Runs clients at thirty frames a second on a few threads, each at a moment of the frame that is its own, as real
// computers would.
#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace pimlet {

class ClientThreads {
public:
    static constexpr double FRAME_TIME = 1.0 / 30;

    // Calls step(client, now) until this is destroyed. A client stays with one thread.
    ClientThreads(int clientCount, std::function<void(int client, double now)> step);

private:
    void Run(const std::stop_token& stop, int firstClient, int stride) const;

    int m_clientCount;
    std::function<void(int, double)> m_step;
    std::vector<std::jthread> m_threads;
};

} // namespace pimlet
