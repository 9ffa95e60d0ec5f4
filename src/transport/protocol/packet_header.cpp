#include "transport/protocol/packet_header.h"

namespace nerivo {
namespace {

bool HasSequence(PacketType type) {
    return type == PacketType::Reliable || type == PacketType::Ack || type == PacketType::ReliableSegmented;
}

bool HasSegmentInfo(PacketType type) {
    return type == PacketType::Segmented || type == PacketType::ReliableSegmented;
}

uint16_t ReadUInt16(ByteView bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

void WriteUInt16(std::vector<uint8_t>& destination, uint16_t value) {
    destination.push_back(static_cast<uint8_t>(value));
    destination.push_back(static_cast<uint8_t>(value >> 8));
}

} // namespace

size_t PacketHeader::ComputeHeaderSize(PacketType type) {
    return TypeSize + (HasSequence(type) ? SequenceSize : 0) + (HasSegmentInfo(type) ? SegmentSize : 0);
}

std::optional<PacketHeader> PacketHeader::Read(ByteView datagram, std::string_view* failure) {
    const auto fail = [failure](std::string_view reason) {
        if (failure) *failure = reason;
        return std::nullopt;
    };
    if (datagram.empty()) return fail("Buffer too small for header.");
    PacketHeader header{static_cast<PacketType>(datagram[0])};
    ByteView rest = datagram.subspan(TypeSize);
    if (HasSequence(header.Type)) {
        if (rest.size() < SequenceSize) return fail("Buffer too small for sequence.");
        header.Sequence = ReadUInt16(rest);
        rest = rest.subspan(SequenceSize);
    }
    if (HasSegmentInfo(header.Type)) {
        if (rest.size() < SegmentSize) return fail("Buffer too small for segment info.");
        header.SegmentId = ReadUInt16(rest);
        header.SegmentIndex = rest[2];
        header.SegmentCount = rest[3];
    }
    return header;
}

size_t PacketHeader::Write(std::vector<uint8_t>& destination) const {
    destination.push_back(static_cast<uint8_t>(Type));
    if (HasSequence(Type)) WriteUInt16(destination, Sequence);
    if (HasSegmentInfo(Type)) {
        WriteUInt16(destination, SegmentId);
        destination.push_back(SegmentIndex);
        destination.push_back(SegmentCount);
    }
    return ComputeHeaderSize(Type);
}

size_t PacketHeader::BuildPacket(std::vector<uint8_t>& destination, ByteView payload) const {
    const size_t headerSize = Write(destination);
    destination.insert(destination.end(), payload.begin(), payload.end());
    return headerSize + payload.size();
}

} // namespace nerivo
