// How much one client may send: several times what an honest one does at the highest tick rate, with room for the
// burst that follows a stall.
#pragma once

#include <algorithm>
#include <cstddef>

namespace pimlet {

class FloodGuard {
public:
    void Refill(double seconds, int tickRate) {
        m_relays = std::min(RELAY_BURST, m_relays + seconds * (tickRate + SPARE_RELAYS_PER_SECOND));
        m_messages = std::min(MESSAGE_BURST, m_messages + seconds * MESSAGES_PER_SECOND);
        m_bytes = std::min(BYTE_BURST, m_bytes + seconds * BYTES_PER_SECOND);
    }

    bool AdmitMessage() { return --m_messages >= 0; }
    bool AdmitBytes(size_t count) { return (m_bytes -= static_cast<double>(count)) >= 0; }
    // A message that is passed on to everybody costs as much as one from each of them. A rider sends one every tick.
    bool AdmitRelay() { return --m_relays >= 0; }

private:
    static constexpr double MESSAGES_PER_SECOND = 600;
    static constexpr double MESSAGE_BURST = 2000;
    static constexpr double BYTES_PER_SECOND = 128 * 1024;
    static constexpr double BYTE_BURST = 512 * 1024;
    static constexpr double SPARE_RELAYS_PER_SECOND = 30;
    static constexpr double RELAY_BURST = 500;

    double m_messages = MESSAGE_BURST;
    double m_bytes = BYTE_BURST;
    double m_relays = RELAY_BURST;
};

} // namespace pimlet
