// Delays, drops and reorders outgoing datagrams on purpose, to try a game on a poor network.
#pragma once

#include <map>
#include <random>

#include "transport/io/event_loop.h"
#include "transport/nerivo_config.h"
#include "transport/telemetry.h"

namespace nerivo {

class LatencySimulator {
public:
    using Sender = std::function<void(const EndPoint& target, ByteView datagram)>;

    // The configuration is read at every use. Destroying the simulator drops what it still holds.
    LatencySimulator(const LatencySimulatorConfig& config, IEventLoop& loop, Telemetry& telemetry, Sender sender);

    // Keeps a copy, so the caller's bytes may be released or reused at once.
    void Process(const EndPoint& target, ByteView datagram);

private:
    struct Delayed {
        EndPoint target;
        ByteArray datagram;
    };

    double DrawChance();
    int64_t DrawBelow(uint32_t bound);
    Ticks DrawDelay();
    void SendDue();

    const LatencySimulatorConfig& m_config;
    IEventLoop& m_loop;
    Telemetry& m_telemetry;
    Sender m_sender;
    std::mt19937_64 m_random;
    std::multimap<Ticks, Delayed> m_delayed;
    std::unique_ptr<ITimer> m_timer;
};

} // namespace nerivo
