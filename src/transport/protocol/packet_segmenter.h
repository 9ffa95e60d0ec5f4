// The limits that cutting a long message into chunks and joining them again have in common.
#pragma once

#include <stdexcept>

#include "transport/protocol/packet_header.h"
#include "transport/status.h"

namespace nerivo {

class PacketSegmenter : public IPoolResettable {
public:
    // A chunk must have room for a byte, and the count of chunks must fit one.
    static Status CheckLimits(uint32_t maximumTransmissionUnit, uint32_t maximumSegments) {
        if (maximumTransmissionUnit <= PacketHeader::MaxHeaderSize) {
            return {StatusCode::ArgumentOutOfRange, "maximumTransmissionUnit"};
        }
        if (maximumSegments == 0 || maximumSegments > UINT8_MAX)
            return {StatusCode::ArgumentOutOfRange, "maximumSegments"};
        return {};
    }

    // Throws std::out_of_range for limits that fail CheckLimits.
    void Initialize(uint32_t maximumTransmissionUnit, uint32_t maximumSegments) {
        if (const Status status = CheckLimits(maximumTransmissionUnit, maximumSegments); !status) {
            throw std::out_of_range(status.Message);
        }
        m_maximumTransmissionUnit = maximumTransmissionUnit;
        m_maximumSegments = maximumSegments;
    }

    uint32_t MaximumTransmissionUnit() const { return m_maximumTransmissionUnit; }
    uint32_t MaximumSegments() const { return m_maximumSegments; }

    void OnReturn() override { m_maximumTransmissionUnit = m_maximumSegments = 0; }

private:
    uint32_t m_maximumTransmissionUnit = 0;
    uint32_t m_maximumSegments = 0;
};

} // namespace nerivo
