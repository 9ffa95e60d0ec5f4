// How much one client may send: several times what an honest one does at the highest tick rate, with room for the
// burst that follows a stall.
#pragma once

#include <algorithm>
#include <cstddef>

namespace pimlet {

class FloodGuard {
public:
    void Refill(double seconds) {
        m_messages = std::min(MESSAGE_BURST, m_messages + seconds * MESSAGES_PER_SECOND);
        m_bytes = std::min(BYTE_BURST, m_bytes + seconds * BYTES_PER_SECOND);
    }

    bool AdmitMessage() { return --m_messages >= 0; }
    bool AdmitBytes(size_t count) { return (m_bytes -= static_cast<double>(count)) >= 0; }

private:
    static constexpr double MESSAGES_PER_SECOND = 600;
    static constexpr double MESSAGE_BURST = 2000;
    static constexpr double BYTES_PER_SECOND = 128 * 1024;
    static constexpr double BYTE_BURST = 512 * 1024;

    double m_messages = MESSAGE_BURST;
    double m_bytes = BYTE_BURST;
};

} // namespace pimlet
