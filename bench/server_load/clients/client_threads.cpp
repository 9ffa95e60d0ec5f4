#include "clients/client_threads.h"

#include "measure.h"

namespace pimlet {
namespace {

constexpr int CLIENTS_PER_THREAD = 350;
constexpr double SHORTEST_SLEEP = 0.001;

} // namespace

ClientThreads::ClientThreads(int clientCount, std::function<void(int, double)> step)
    : m_clientCount(clientCount), m_step(std::move(step)) {
    const int threadCount = (clientCount + CLIENTS_PER_THREAD - 1) / CLIENTS_PER_THREAD;
    for (int first = 0; first < threadCount; ++first) {
        m_threads.emplace_back([=, this](const std::stop_token& stop) { Run(stop, first, threadCount); });
    }
}

void ClientThreads::Run(const std::stop_token& stop, int firstClient, int stride) const {
    double frameStart = WallTime();
    while (!stop.stop_requested()) {
        for (int client = firstClient; client < m_clientCount; client += stride) {
            const double due = frameStart + FRAME_TIME * client / m_clientCount;
            if (due - WallTime() > SHORTEST_SLEEP) SleepUntil(due);
            m_step(client, WallTime());
        }
        frameStart = std::max(frameStart + FRAME_TIME, WallTime() - FRAME_TIME);
    }
}

} // namespace pimlet
