// Cuts one connection's long messages into numbered chunks.
#pragma once

#include "transport/protocol/outgoing_message.h"
#include "transport/protocol/packet_segmenter.h"

namespace nerivo {

class PacketSplitter final : public PacketSegmenter {
public:
    // Whether a splitter with these limits could cut a payload of this length.
    static Status CheckFit(size_t length, bool isReliable, uint32_t maximumTransmissionUnit, uint32_t maximumSegments);

    // Throws std::length_error for a payload that fails CheckFit.
    OutgoingMessage Split(ByteView payload, bool isReliable, uint16_t sequence);

    void OnReturn() override;

private:
    uint16_t m_segmentIdCounter = 0;
};

} // namespace nerivo
