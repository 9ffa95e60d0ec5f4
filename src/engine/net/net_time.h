// The network's clocks: the tick that paces sending, and the network time that the server keeps and clients follow.
#pragma once

#include <cstdint>

#include "engine/base/signal.h"

namespace pimlet {

class NetTime {
public:
    static constexpr uint16_t DEFAULT_TICK_RATE = 30;

    // Fires at every tick while a server or a client runs. What is sent from it still leaves with that tick.
    Signal<> AfterTick;

    uint16_t TickRate() const { return m_tickRate; }
    void SetTickRate(uint16_t ticksPerSecond);
    double TickInterval() const { return 1.0 / m_tickRate; }

    // Seconds since the server started, the same on every peer to within about a frame. It moves every frame. On
    // a client it can step back a little when the estimate is corrected.
    double NetworkTime() const { return m_networkTime; }
    // The server's tick, and the network time at which it began.
    uint32_t Tick() const { return static_cast<uint32_t>(static_cast<int64_t>(m_networkTime * m_tickRate)); }
    double TickTime() const { return Tick() * TickInterval(); }
    // This process's own count of ticks. It starts at 1 and only grows.
    uint32_t LocalTick() const { return m_localTick; }

    // From this client to its server and back, in milliseconds. Zero without a client.
    int RoundTripTime() const;

    // The rest is for the framework.

    // Seconds for which this process has been running frames. A stall or a pause counts as one long frame, so that
    // peers are not timed out for a silence that was this process's own.
    double RunningTime() const { return m_runningTime; }
    // Unscaled seconds, stalls included.
    double ElapsedTime() const { return m_elapsedTime; }
    double FrameTime() const { return m_frameTime; }

    void BeginFrame(double seconds);
    // True at most once a frame: two ticks at once would have nothing more to send than one.
    bool BeginTick();
    void Restart(double networkTime);
    void FollowServer(double serverTime, double roundTrip);

private:
    uint16_t m_tickRate = DEFAULT_TICK_RATE;
    uint32_t m_localTick = 0;
    double m_networkTime = 0;
    double m_runningTime = 0;
    double m_elapsedTime = 0;
    double m_frameTime = 0;
    double m_sinceTick = 0;
    double m_correction = 0;
    double m_roundTrip = 0;
    bool m_measured = false;
};

} // namespace pimlet
