// A client and a server on loopback, each on a thread that waits on its socket. The server echoes reliable messages and
// counts unreliable ones.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// One thread waits for another without spinning, and gives up if a lost datagram means that it would wait forever.
class Bell {
public:
    void Ring() {
        {
            std::lock_guard lock(m_mutex);
            m_hasRung = true;
        }
        m_rung.notify_one();
    }

    void Await() {
        std::unique_lock lock(m_mutex);
        const auto hasRung = [this] { return std::exchange(m_hasRung, false); };
        if (!m_rung.wait_for(lock, std::chrono::minutes(1), hasRung)) throw std::runtime_error("The link has stalled.");
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_rung;
    bool m_hasRung = false;
};

class Link {
public:
    // Small enough for a receive buffer, so that nothing is lost and sender and receiver do equal work.
    static constexpr int BURST = 32;

    virtual ~Link() = default;

    // Sends the message reliably, and again as soon as its echo is back. Returns each round trip in microseconds.
    virtual std::vector<double> PingPong(std::span<const uint8_t> message, size_t count) = 0;

    // Sends BURST unreliable copies from the calling thread, and waits until the server has them all.
    virtual void SendBurst(std::span<const uint8_t> message) = 0;

protected:
    static double MicrosecondsSince(Clock::time_point start) {
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }

    void CountUnreliable() {
        if (++m_unreliableCount % BURST == 0) m_burstArrived.Ring();
    }
    void AwaitBurst() { m_burstArrived.Await(); }

private:
    int64_t m_unreliableCount = 0;
    Bell m_burstArrived;
};

// With the limits that the game sets on what one peer may send, or with none.
std::unique_ptr<Link> MakeNerivoLink(bool gameLimits);
std::unique_ptr<Link> MakeEnetLink();

} // namespace bench
