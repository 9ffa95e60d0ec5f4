#include "transport/protocol/packet_splitter.h"

#include <fmt/core.h>

namespace nerivo {
namespace {

struct Cut {
    Cut(size_t length, bool isReliable, size_t maximumTransmissionUnit)
        : type(isReliable ? PacketType::ReliableSegmented : PacketType::Segmented),
          headerSize(PacketHeader::ComputeHeaderSize(type)),
          chunkSize(maximumTransmissionUnit - headerSize),
          segmentCount((length + chunkSize - 1) / chunkSize) {}

    PacketType type;
    size_t headerSize;
    size_t chunkSize;
    size_t segmentCount;
};

} // namespace

Status PacketSplitter::CheckFit(size_t length, bool isReliable, uint32_t maximumTransmissionUnit,
                                uint32_t maximumSegments) {
    if (maximumTransmissionUnit <= PacketHeader::MaxHeaderSize) {
        return {StatusCode::InvalidOperation, "MTU too small for segmentation headers."};
    }
    const size_t count = Cut(length, isReliable, maximumTransmissionUnit).segmentCount;
    if (count <= maximumSegments) return {};
    return {StatusCode::InvalidOperation,
            fmt::format("Payload requires {} segments but limit is {}.", count, maximumSegments)};
}

OutgoingMessage PacketSplitter::Split(ByteView payload, bool isReliable, uint16_t sequence) {
    if (const Status fit = CheckFit(payload.size(), isReliable, MaximumTransmissionUnit(), MaximumSegments()); !fit) {
        throw std::length_error(fit.Message);
    }
    const Cut cut(payload.size(), isReliable, MaximumTransmissionUnit());
    OutgoingMessage message = OutgoingMessage::WithRoomFor(payload.size() + cut.segmentCount * cut.headerSize);
    PacketHeader header{cut.type, sequence, ++m_segmentIdCounter, 0, static_cast<uint8_t>(cut.segmentCount)};
    for (; !payload.empty(); ++header.SegmentIndex) {
        const ByteView chunk = payload.first(std::min(cut.chunkSize, payload.size()));
        message.Append(header, chunk);
        payload = payload.subspan(chunk.size());
    }
    return message;
}

void PacketSplitter::OnReturn() {
    m_segmentIdCounter = 0;
    PacketSegmenter::OnReturn();
}

} // namespace nerivo
