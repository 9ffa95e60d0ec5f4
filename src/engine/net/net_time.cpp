#include "engine/net/net_time.h"

#include <algorithm>
#include <cmath>

namespace pimlet {
namespace {

constexpr double LONGEST_RUNNING_FRAME = 0.25;
// A small error is worked off by running a little fast or slow, so that what moves by this clock never jumps.
constexpr double SLEW_RATE = 0.05;
constexpr double SNAP_ERROR = 0.25;
constexpr double NEW_SAMPLE_WEIGHT = 0.25;
constexpr double LONGEST_ROUND_TRIP = 10;
// Over a century. Past it the server's word is not believed, so that ticks and time stamps stay in range.
constexpr double LATEST_NETWORK_TIME = 4e9;

bool IsPlausible(double networkTime) {
    return networkTime >= 0 && networkTime < LATEST_NETWORK_TIME;
}

} // namespace

void NetTime::SetTickRate(uint16_t ticksPerSecond) {
    m_tickRate = std::max<uint16_t>(ticksPerSecond, 1);
}

int NetTime::RoundTripTime() const {
    return static_cast<int>(std::lrint(m_roundTrip * 1000));
}

void NetTime::BeginFrame(double seconds) {
    m_frameTime = seconds;
    m_elapsedTime += seconds;
    m_runningTime += std::min(seconds, LONGEST_RUNNING_FRAME);
    m_sinceTick += seconds;

    const double slew = std::clamp(m_correction, -seconds * SLEW_RATE, seconds * SLEW_RATE);
    m_correction -= slew;
    m_networkTime += seconds + slew;
}

bool NetTime::BeginTick() {
    // A frame that ends just short of the tick is near enough. Otherwise frames that run at the tick rate would skip
    // one.
    if (m_sinceTick < TickInterval() - std::min(m_frameTime, TickInterval()) / 4) return false;
    m_sinceTick = std::min(m_sinceTick - TickInterval(), TickInterval() / 2);
    ++m_localTick;
    return true;
}

void NetTime::Restart(double networkTime) {
    m_networkTime = IsPlausible(networkTime) ? networkTime : 0;
    m_correction = 0;
    m_roundTrip = 0;
    m_measured = false;
}

void NetTime::FollowServer(double serverTime, double roundTrip) {
    if (!IsPlausible(serverTime) || !(roundTrip < LONGEST_ROUND_TRIP)) return;
    roundTrip = std::max(roundTrip, 0.0);
    m_roundTrip = m_measured ? std::lerp(m_roundTrip, roundTrip, NEW_SAMPLE_WEIGHT) : roundTrip;

    const double error = serverTime + roundTrip / 2 - m_networkTime;
    // One slow answer can be wrong by half its round trip, and is no reason to jump.
    if (!m_measured || std::abs(error) > SNAP_ERROR + roundTrip / 2) {
        m_networkTime += error;
        m_correction = 0;
    } else {
        m_correction = std::lerp(m_correction, error, NEW_SAMPLE_WEIGHT);
    }
    m_measured = true;
}

} // namespace pimlet
